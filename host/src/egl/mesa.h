// The machine's real EGL, to which the host's EGL library forwards.
#pragma once

#include <EGL/egl.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>

namespace kiv::host {

inline void* mesaSymbol(const char* name) {
  static void* const library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  return dlsym(library, name);
}

// A device's driver stays loaded, whereas Mesa would unload its own, and LLVM with it, whenever a display is
// terminated.
inline void keepMesaDriverLoaded() {
  std::string driver;
  dl_iterate_phdr(
      [](dl_phdr_info* library, size_t, void* found) -> int {
        if (!std::string_view(library->dlpi_name).ends_with("_dri.so")) return 0;
        *static_cast<std::string*>(found) = library->dlpi_name;
        return 1;
      },
      &driver);
  if (!driver.empty()) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

// Makes the next eglGetError of this thread give `code`, and returns EGL_FALSE.
EGLBoolean failWith(EGLint code);

// Forgets that error; every call starts with a clean slate.
void clearError();

}  // namespace kiv::host

// Mesa's function of this name.
#define MESA(name) (kiv::host::clearError(), reinterpret_cast<decltype(&name)>(kiv::host::mesaSymbol(#name)))
