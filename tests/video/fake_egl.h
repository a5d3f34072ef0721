// Steers a library that poses as both EGL and GL, for the drivers and failures that Mesa cannot play.
#pragma once

#include <EGL/egl.h>

#include <string>
#include <vector>

struct FakeEglConfig {
  int red, green, blue, depth;
};

struct FakeEgl {
  std::string failing;  // The name of the function that fails, or that eglGetProcAddress does not know.
  EGLint error = EGL_BAD_ALLOC;
  const char* version = "1.5";
  const char* display_extensions = "";
  const char* client_extensions = "";
  std::vector<bool> device_works = {true};
  std::vector<FakeEglConfig> configs = {{8, 8, 8, 16}};
  bool configs_are_slow = false;
  const char* gl_version = "OpenGL ES 2.0";
  const char* gl_extensions = "";
  unsigned gl_error = 0;

  // What the library was asked.
  std::vector<EGLint> config_attributes;
  std::vector<EGLint> context_attributes;
  EGLContext shared = nullptr;
  EGLContext current = nullptr;
  int contexts = 0;
  int terminations = 0;
};

extern FakeEgl fake_egl;
