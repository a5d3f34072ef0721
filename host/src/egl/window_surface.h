// A window surface made of a pbuffer: Mesa has no windows without a display server.
#pragma once

#include <EGL/egl.h>

#include "native_window.h"

namespace kiv::host {

class WindowSurface {
 public:
  WindowSurface(EGLDisplay display, EGLConfig config, ANativeWindow* window);
  WindowSurface(const WindowSurface&) = delete;
  ~WindowSurface();

  EGLDisplay display() const { return display_; }
  EGLSurface pbuffer() const { return pbuffer_; }

  // Shows the frame in the window. As on a device, a new size of the window takes effect with the frame after.
  EGLBoolean swap();

 private:
  void createPbuffer();
  void readFrame();

  EGLDisplay display_;
  EGLConfig config_;
  ANativeWindow* window_;
  EGLSurface pbuffer_ = EGL_NO_SURFACE;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace kiv::host
