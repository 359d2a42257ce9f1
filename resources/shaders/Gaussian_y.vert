#include fullscreen_vertex.glsl
