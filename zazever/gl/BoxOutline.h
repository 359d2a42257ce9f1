#pragma once
// The debugging outline of an axis-aligned box, shared by the scene's and the objects' bounding
// boxes: its 12 edges as one GL_LINES primitive, red and 3 pixels wide, in the current
// model-view. Colour material is on while it draws; afterwards the colour is white, the line
// width 1 and colour material off. Immediate mode on the current context, main thread only.
#include "zazever/base/Vector3f.h"

void drawBoxOutline(const Vector3f& lo, const Vector3f& hi);
