// Typed look-up of GL entry points. The video core links no GL library: it asks the one that was loaded.
#pragma once

#include <GLES3/gl3.h>

#include "KIV_gl.h"

// The entry point, or null with the error text set.
#define KIV_GL_FUNCTION(name) reinterpret_cast<decltype(&::name)>(KIV_GL_GetProcAddress(#name))
