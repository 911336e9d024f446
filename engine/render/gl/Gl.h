#pragma once
// The one place OpenGL is included. Core-profile entry points are taken straight from the system
// libGL (GLVND dispatches them to the current context, EGL or GLX alike), so no loader is needed.
// Shaders stay GLES 3.0 compatible: the backend prepends the right #version line.
// A browser build links only WebGL 2, which is GL ES 3.0: its header, so that anything outside
// ES 3.0 fails to compile rather than to link.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
