/*
 * Creates EGL contexts from the device's GL configuration, makes them current and keeps the swap
 * interval. KIV_EGL_CreateContext uses the config stored in egl_data, so one must be chosen first.
 * It records the API that KIV_EGL_MakeCurrent binds again on later calls, and whether the context
 * can do without a surface, which decides there between binding and releasing.
 */
#include "base/support/failure.h"
#include "video/egl.h"
#include "video/egl_attributes.h"

using namespace kiv::video;

namespace {

bool displayHas(KIV_VideoDevice* device, const char* extension) {
  return KIV_EGL_HasExtension(device, KIV_EGLExtensionKind::Display, extension);
}

int describeContext(KIV_VideoDevice* device, EglAttributes& list) {
  const KIV_GLConfig& wanted = device->gl_config;
  const bool es = wanted.profile_mask == KIV_GLPROFILE_ES;
  const bool desktop_profile = wanted.profile_mask & ~KIV_GLPROFILE_ES;

  // Plain EGL can ask for no more than the major version of ES.
  const bool needs_full_version = wanted.major_version >= 3 && !(es && wanted.minor_version == 0);
  // ES 2.0 and 3.0 take the plain path below; ES 3.1 and desktop 3.3 need the extension, and
  // creation fails without it. A desktop request below 3 without flags or profile leaves the list
  // empty.
  if (needs_full_version || wanted.context_flags || desktop_profile) {
    if (!displayHas(device, "EGL_KHR_create_context")) {
      return kiv::fail("Could not create EGL context (context attributes are not supported)");
    }
    list.add(EGL_CONTEXT_MAJOR_VERSION_KHR, wanted.major_version);
    list.add(EGL_CONTEXT_MINOR_VERSION_KHR, wanted.minor_version);
    if (desktop_profile) list.add(EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, wanted.profile_mask);
    list.addUnlessZero(EGL_CONTEXT_FLAGS_KHR, wanted.context_flags);
  } else if (es) {
    // An unset version of 0 becomes 1.
    list.add(EGL_CONTEXT_CLIENT_VERSION, std::max(wanted.major_version, 1));
  }
  // Unlike the attributes above, this one is dropped without an error when the display lacks it.
  if (wanted.no_error && displayHas(device, "EGL_KHR_create_context_no_error")) {
    list.add(EGL_CONTEXT_OPENGL_NO_ERROR_KHR, wanted.no_error);
  }
  return 0;
}

// Asked of the current context.
bool worksWithoutSurface(KIV_VideoDevice* device) {
  return (device->egl_data->isAtLeast15() || displayHas(device, "EGL_KHR_surfaceless_context")) &&
         device->gl_config.profile_mask == KIV_GLPROFILE_ES && KIV_GL_ExtensionSupported("GL_OES_surfaceless_context");
}

}  // namespace

KIV_GLContext KIV_EGL_CreateContext(KIV_VideoDevice* device, EGLSurface surface) {
  KIV_EGLData* egl = requireEgl(device);
  if (!egl) return nullptr;
  KIV_GLConfig& wanted = device->gl_config;
  // Must come before describeContext, where a leftover debug flag would demand the context
  // extension. The flag is cleared in the device's own configuration, so it stays off for later
  // contexts too.
  if ((wanted.context_flags & KIV_GLCONTEXTFLAG_DEBUG) && !egl->isAtLeast15() && !displayHas(device, "EGL_KHR_debug")) {
    wanted.context_flags &= ~KIV_GLCONTEXTFLAG_DEBUG;
  }
  EglAttributes attributes;
  if (describeContext(device, attributes) < 0) return nullptr;

  egl->api = eglApiOf(wanted);
  egl->eglBindAPI(egl->api);
  EGLContext shared = wanted.share_with_current_context ? KIV_GL_GetCurrentContext() : EGL_NO_CONTEXT;
  EGLContext context = egl->eglCreateContext(egl->display, egl->config, shared, attributes.get());
  if (!context) {
    KIV_EGL_SetError("Could not create EGL context", "eglCreateContext", egl->eglGetError());
    return nullptr;
  }

  egl->swap_interval = 0;
  if (KIV_EGL_MakeCurrent(device, surface, context) < 0) {
    // The context hasn't been handed out yet, so it is destroyed here.
    KIV_EGL_DeleteContext(device, context);
    return nullptr;
  }
  // Has to follow KIV_EGL_MakeCurrent, since the GL extension is looked up in the current context.
  // Nothing here sets the flag back to false.
  if (worksWithoutSurface(device)) device->gl_allow_no_surface = true;
  return context;
}

int KIV_EGL_MakeCurrent(KIV_VideoDevice* device, EGLSurface surface, KIV_GLContext context) {
  const KIV_EGLData* egl = requireEgl(device);
  if (!egl) return -1;
  if (egl->api) egl->eglBindAPI(egl->api);  // EGL keeps the bound API per thread.

  if (!context || (!surface && !device->gl_allow_no_surface)) {
    egl->eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    return 0;
  }
  if (egl->eglMakeCurrent(egl->display, surface, surface, context)) return 0;
  return KIV_EGL_SetError("Unable to make EGL context current", "eglMakeCurrent", egl->eglGetError());
}

void KIV_EGL_DeleteContext(KIV_VideoDevice* device, KIV_GLContext context) {
  // Does nothing once EGL is unloaded, so a context may be deleted late.
  if (const KIV_EGLData* egl = device->egl_data; egl && context) egl->eglDestroyContext(egl->display, context);
}

int KIV_EGL_SetSwapInterval(KIV_VideoDevice* device, int interval) {
  KIV_EGLData* egl = requireEgl(device);
  if (!egl) return -1;
  if (interval < 0) return kiv::fail("Late swap tearing currently unsupported");
  if (!egl->eglSwapInterval(egl->display, interval)) {
    return KIV_EGL_SetError("Unable to set the EGL swap interval", "eglSwapInterval", egl->eglGetError());
  }
  // Recorded only after EGL accepts it. KIV_EGL_GetSwapInterval returns this record and doesn't
  // ask EGL, and a new context resets it to 0.
  egl->swap_interval = interval;
  return 0;
}

int KIV_EGL_GetSwapInterval(KIV_VideoDevice* device) {
  const KIV_EGLData* egl = requireEgl(device);
  return egl ? egl->swap_interval : 0;
}
