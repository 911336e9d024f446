#pragma once
// The one place OpenGL is included. Core-profile entry points are taken straight from the system
// libGL (GLVND dispatches them to the current context, EGL or GLX alike), so no loader is needed.
// Shaders stay GLES 3.0 compatible: the backend prepends the right #version line.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
