/*
 * Stores a key's row and type exactly as given, unchecked.
 */
#include "zazever/timeline/Keyframe.h"

Keyframe::Keyframe(unsigned row, int type) : row(row), type(type) {}

Keyframe::~Keyframe() {}
