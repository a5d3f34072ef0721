/*
 * Creates, destroys and presents EGL surfaces through the entry points and the config kept in the
 * device's `egl_data`. Both creating functions choose a config first, because the surface and the
 * window's pixel format depend on it. The window path also builds an attribute list from the GL
 * settings and a hint, while the offscreen path asks for a pixel buffer of a fixed size.
 */
#include <android/native_window.h>

#include "KIV_hints.h"
#include "base/support/failure.h"
#include "video/android_calls.h"
#include "video/egl.h"
#include "video/egl_attributes.h"

using namespace kiv::video;

namespace {

// sRGB is a demand, so a display without the extension fails the creation. Opacity is only a wish
// and is left out where it cannot be expressed.
int describeWindowSurface(KIV_VideoDevice* device, EglAttributes& list) {
  if (device->gl_config.framebuffer_srgb_capable) {
    if (!KIV_EGL_HasExtension(device, KIV_EGLExtensionKind::Display, "EGL_KHR_gl_colorspace")) {
      return kiv::fail("EGL implementation does not support sRGB system framebuffers");
    }
    list.add(EGL_GL_COLORSPACE_KHR, EGL_GL_COLORSPACE_SRGB_KHR);
  }
  if (KIV_EGL_HasExtension(device, KIV_EGLExtensionKind::Display, "EGL_EXT_present_opaque")) {
    // With the hint unset this adds 1, so the window is shown opaque whatever alpha its pixels
    // hold.
    list.add(EGL_PRESENT_OPAQUE_EXT, !KIV_GetHintBoolean("KIV_VIDEO_EGL_ALLOW_TRANSPARENCY", false));
  }
  return 0;
}

}  // namespace

EGLSurface KIV_EGL_CreateSurface(KIV_VideoDevice* device, ANativeWindow* window) {
  if (KIV_EGL_ChooseConfig(device) < 0) return EGL_NO_SURFACE;
  const KIV_EGLData& egl = *device->egl_data;
  const EGLint format = egl.attributeOf(egl.config, EGL_NATIVE_VISUAL_ID);
  // Zero for width and height keeps the window's own size. Only the format is forced, to match the
  // visual of the config.
  ANativeWindow_setBuffersGeometry(window, 0, 0, format);

  EglAttributes attributes;
  if (describeWindowSurface(device, attributes) < 0) return EGL_NO_SURFACE;
  EGLSurface surface = egl.eglCreateWindowSurface(egl.display, egl.config,
                                                  reinterpret_cast<EGLNativeWindowType>(window), attributes.get());
  if (!surface) KIV_EGL_SetError("unable to create an EGL window surface", "eglCreateWindowSurface", egl.eglGetError());
  Android_NativeWindowFormat(format, ANativeWindow_getFormat(window));
  return surface;
}

EGLSurface KIV_EGL_CreateOffscreenSurface(KIV_VideoDevice* device, int width, int height) {
  if (KIV_EGL_ChooseConfig(device) < 0) return EGL_NO_SURFACE;
  const KIV_EGLData& egl = *device->egl_data;
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  return egl.eglCreatePbufferSurface(egl.display, egl.config, attributes);
}

void KIV_EGL_DestroySurface(KIV_VideoDevice* device, EGLSurface surface) {
  // A null surface is let through, so cleanup after a failed creation needs no check of its own.
  if (const KIV_EGLData* egl = device->egl_data; egl && surface) egl->eglDestroySurface(egl->display, surface);
}

int KIV_EGL_SwapBuffers(KIV_VideoDevice* device, EGLSurface surface) {
  const KIV_EGLData* egl = requireEgl(device);
  if (!egl) return -1;
  if (egl->eglSwapBuffers(egl->display, surface)) return 0;
  return KIV_EGL_SetError("unable to show color buffer in an OS-native window", "eglSwapBuffers", egl->eglGetError());
}
