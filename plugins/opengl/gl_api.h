// The OpenGL the plug-in draws with: the system's on the desktop, and in
// the browser, where WebGL has no fixed-function pipeline, the small layer
// of our own in webgl_fixed_function.h with the same calls.
#pragma once

#if defined(__EMSCRIPTEN__)
#include "plugins/opengl/webgl_fixed_function.h"
#else
#include <GL/gl.h>
#include <GL/glu.h>
#endif
