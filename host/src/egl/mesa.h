// The machine's real EGL, to which the host's EGL library forwards.
#pragma once

#include <EGL/egl.h>
#include <dlfcn.h>

namespace kiv::host {

inline void* mesaSymbol(const char* name) {
  static void* const library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  return dlsym(library, name);
}

// Makes the next eglGetError of this thread give `code`, and returns EGL_FALSE.
EGLBoolean failWith(EGLint code);

// Forgets that error; every call starts with a clean slate.
void clearError();

}  // namespace kiv::host

// Mesa's function of this name.
#define MESA(name) (kiv::host::clearError(), reinterpret_cast<decltype(&name)>(kiv::host::mesaSymbol(#name)))
