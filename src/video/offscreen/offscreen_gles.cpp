/*
 * Gives offscreen windows EGL pbuffers to draw into and directs the GL operations at them. Loading
 * the library also opens the display and chooses a config, which the first pbuffer of a window
 * then uses. The context, binding and swap operations read the surface from the window's driver
 * data, so that must be set before they are called.
 */
#include "video/offscreen/offscreen_gles.h"

#include <utility>

#include "KIV_video.h"
#include "base/support/failure.h"

namespace {

EGLSurface surfaceOf(const KIV_Window* window) {
  return static_cast<const OFFSCREEN_WindowData*>(window->driver_data)->egl_surface;
}

// The window's contexts were made for the config of its first pbuffer, whatever the application asks for since.
EGLSurface pbufferIn(const KIV_EGLData& egl, EGLConfig config, kiv::video::Size size) {
  const EGLint attributes[] = {EGL_WIDTH, size.w, EGL_HEIGHT, size.h, EGL_NONE};
  return egl.eglCreatePbufferSurface(egl.display, config, attributes);
}

}  // namespace

int OFFSCREEN_GLES_FitSurface(KIV_VideoDevice* device, OFFSCREEN_WindowData& data) {
  KIV_Window* window = data.window;
  const kiv::video::Size size = {window->w, window->h};
  // A call that changes nothing keeps the pbuffer and whatever is bound to it.
  if (data.egl_surface && data.surface_size == size) return 0;
  const KIV_EGLData* egl = device->egl_data;
  if (!egl) return kiv::fail("Cannot create an OPENGL window invalid egl_data");
  EGLSurface surface = data.egl_surface ? pbufferIn(*egl, data.egl_config, size)
                                        : KIV_EGL_CreateOffscreenSurface(device, size.w, size.h);
  if (!surface) return kiv::fail("Failed to created an offscreen surface (EGL display: %p)", egl->display);
  // The new pbuffer is bound before the old one is destroyed, so the current context is never left
  // on a dead surface. If binding fails, only the new one is dropped and the record stays as it
  // was.
  if (data.egl_surface && KIV_GL_GetCurrentWindow() == window &&
      KIV_EGL_MakeCurrent(device, surface, KIV_GL_GetCurrentContext()) < 0) {
    KIV_EGL_DestroySurface(device, surface);
    return -1;
  }
  if (!data.egl_surface) data.egl_config = egl->config;
  // Going from 640x480 to 800x600, the record now holds the larger pbuffer and the smaller one is
  // destroyed; on the first call the old value is null.
  KIV_EGL_DestroySurface(device, std::exchange(data.egl_surface, surface));
  data.surface_size = size;
  return 0;
}

int OFFSCREEN_GLES_LoadLibrary(KIV_VideoDevice* device, const char* path) {
  if (KIV_EGL_LoadLibraryOnly(device, path) < 0) return -1;

  // The display needs the library to have a user, and the core counts this one only after the load has succeeded.
  ++device->gl_library.load_count;
  const int result = KIV_EGL_InitializeOffscreen(device);
  // Lowered before the result is looked at, so a failure leaves the count as it was too.
  --device->gl_library.load_count;
  return result < 0 ? result : KIV_EGL_ChooseConfig(device);
}

KIV_GLContext OFFSCREEN_GLES_CreateContext(KIV_VideoDevice* device, KIV_Window* window) {
  return KIV_EGL_CreateContext(device, surfaceOf(window));
}

int OFFSCREEN_GLES_MakeCurrent(KIV_VideoDevice* device, KIV_Window* window, KIV_GLContext context) {
  // The caller's context is not passed on, as there is no surface to go with it.
  if (!window) return KIV_EGL_MakeCurrent(device, EGL_NO_SURFACE, nullptr);
  return KIV_EGL_MakeCurrent(device, surfaceOf(window), context);
}

int OFFSCREEN_GLES_SwapWindow(KIV_VideoDevice* device, KIV_Window* window) {
  return KIV_EGL_SwapBuffers(device, surfaceOf(window));
}
