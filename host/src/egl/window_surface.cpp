/*
 * Presents frames by reading a pbuffer's pixels back into the window's picture. A surface holds a
 * reference to its window and marks it connected from construction to destruction. Each swap
 * copies the finished frame at the old size and only then, if the window has been resized, puts a
 * new pbuffer in place of the old.
 */
#include "egl/window_surface.h"

#include <GLES2/gl2.h>

#include "egl/mesa.h"

#define GL(name) reinterpret_cast<decltype(&name)>(MESA(eglGetProcAddress)(#name))

namespace kiv::host {

WindowSurface::WindowSurface(EGLDisplay display, EGLConfig config, ANativeWindow* window)
    : display_(display), config_(config), window_(window) {
  ANativeWindow_acquire(window_);
  window_->connected = true;
  createPbuffer();
}

WindowSurface::~WindowSurface() {
  // There is no pbuffer if Mesa refused to create one.
  if (pbuffer_) MESA(eglDestroySurface)(display_, pbuffer_);
  window_->connected = false;
  ANativeWindow_release(window_);
}

void WindowSurface::createPbuffer() {
  width_ = window_->width;
  height_ = window_->height;
  const EGLint attributes[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
  pbuffer_ = MESA(eglCreatePbufferSurface)(display_, config_, attributes);
}

EGLBoolean WindowSurface::swap() {
  if (window_->abandoned || MESA(eglGetCurrentSurface)(EGL_DRAW) != pbuffer_) return failWith(EGL_BAD_SURFACE);
  readFrame();
  if (width_ == window_->width && height_ == window_->height) return EGL_TRUE;

  EGLSurface outgrown = pbuffer_;
  createPbuffer();
  // The new pbuffer is made current before the old one is destroyed, since EGL keeps a surface
  // alive while it is current.
  const EGLBoolean bound = MESA(eglMakeCurrent)(display_, pbuffer_, pbuffer_, MESA(eglGetCurrentContext)());
  MESA(eglDestroySurface)(display_, outgrown);
  return bound;
}

// Reads through the application's own context, whose state it must leave as it was.
void WindowSurface::readFrame() {
  GLint framebuffer = 0;
  GLint alignment = 0;
  GL(glGetIntegerv)(GL_FRAMEBUFFER_BINDING, &framebuffer);
  GL(glGetIntegerv)(GL_PACK_ALIGNMENT, &alignment);
  if (framebuffer) GL(glBindFramebuffer)(GL_FRAMEBUFFER, 0);
  // Four-byte pixels fill every row to a multiple of 4, so rows are packed without gaps: 3 pixels
  // take 12 bytes.
  GL(glPixelStorei)(GL_PACK_ALIGNMENT, 4);
  {
    const std::scoped_lock lock(window_->picture_lock);
    Picture& picture = window_->picture;
    picture.width = width_;
    picture.height = height_;
    picture.pixels.resize(size_t{4} * width_ * height_);
    GL(glReadPixels)(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  }
  GL(glPixelStorei)(GL_PACK_ALIGNMENT, alignment);
  if (framebuffer) GL(glBindFramebuffer)(GL_FRAMEBUFFER, framebuffer);
  // Counted after the copy, so whoever sees the new count finds this frame or a later one.
  ++window_->frames_shown;
}

}  // namespace kiv::host
