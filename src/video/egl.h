// The EGL layer, on which drivers build their GL operations. Its state hangs on the device as egl_data.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "KIV_loader.h"
#include "base/support/owned.h"
#include "events/video_records.h"

struct ANativeWindow;

// The entry points that an EGL library must have, in the order in which a missing one is reported.
#define KIV_EGL_REQUIRED_FUNCTIONS(X) \
  X(eglGetDisplay)                    \
  X(eglInitialize)                    \
  X(eglTerminate)                     \
  X(eglGetProcAddress)                \
  X(eglChooseConfig)                  \
  X(eglGetConfigAttrib)               \
  X(eglCreateContext)                 \
  X(eglDestroyContext)                \
  X(eglCreatePbufferSurface)          \
  X(eglCreateWindowSurface)           \
  X(eglDestroySurface)                \
  X(eglMakeCurrent)                   \
  X(eglSwapBuffers)                   \
  X(eglSwapInterval)                  \
  X(eglWaitNative)                    \
  X(eglWaitGL)                        \
  X(eglBindAPI)                       \
  X(eglQueryAPI)                      \
  X(eglQueryString)                   \
  X(eglGetError)

// Destroying the record closes neither the display nor the libraries: KIV_EGL_UnloadLibrary does.
struct KIV_EGLData {
  void* gl_library = nullptr;
  void* egl_library = nullptr;
  EGLDisplay display = nullptr;
  EGLConfig config = nullptr;
  int swap_interval = 0;
  int major_version = 0;
  int minor_version = 0;
  bool is_offscreen = false;  // The display was opened on an EGL device.
  EGLenum api = 0;            // That of the latest context; 0 before the first.

#define KIV_EGL_DECLARE(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
  KIV_EGL_REQUIRED_FUNCTIONS(KIV_EGL_DECLARE)
#undef KIV_EGL_DECLARE
  PFNEGLQUERYDEVICESEXTPROC eglQueryDevicesEXT = nullptr;  // These two may be missing.
  PFNEGLGETPLATFORMDISPLAYEXTPROC eglGetPlatformDisplayEXT = nullptr;

  bool isAtLeast15() const { return major_version > 1 || (major_version == 1 && minor_version >= 5); }

  EGLint attributeOf(EGLConfig of, EGLint name) const {
    EGLint value = 0;
    eglGetConfigAttrib(display, of, name, &value);
    return value;
  }
};

enum class KIV_EGLExtensionKind { Display, Client };

// Opens the libraries but no display. On failure nothing stays loaded.
int KIV_EGL_LoadLibraryOnly(KIV_VideoDevice* device, const char* path);

// The same, and opens a native display. When only that fails, KIV_EGL_UnloadLibrary is still due.
int KIV_EGL_LoadLibrary(KIV_VideoDevice* device, const char* path, EGLNativeDisplayType native_display);

// Opens a display on an EGL device, after KIV_EGL_LoadLibraryOnly and while the GL library has a user.
int KIV_EGL_InitializeOffscreen(KIV_VideoDevice* device);

void KIV_EGL_ParseVersion(KIV_VideoDevice* device);
bool KIV_EGL_HasExtension(KIV_VideoDevice* device, KIV_EGLExtensionKind kind, const char* name);

// Sets the error text for a failed EGL call and returns -1.
int KIV_EGL_SetError(const char* message, const char* function, EGLint code);

// Choose the config that fits the device's GL configuration best; only the first sets an error text.
int KIV_EGL_ChooseConfig(KIV_VideoDevice* device);
int KIV_EGL_TryChooseConfig(KIV_VideoDevice* device, bool refuse_slow);

EGLSurface KIV_EGL_CreateSurface(KIV_VideoDevice* device, ANativeWindow* window);
EGLSurface KIV_EGL_CreateOffscreenSurface(KIV_VideoDevice* device, int width, int height);
void KIV_EGL_DestroySurface(KIV_VideoDevice* device, EGLSurface surface);

// Leaves the new context current.
KIV_GLContext KIV_EGL_CreateContext(KIV_VideoDevice* device, EGLSurface surface);

// Releases, and succeeds, without a context, and also without a surface unless the context can do without one.
int KIV_EGL_MakeCurrent(KIV_VideoDevice* device, EGLSurface surface, KIV_GLContext context);

int KIV_EGL_SwapBuffers(KIV_VideoDevice* device, EGLSurface surface);

// These fit the device's GL operations as they are.
void KIV_EGL_UnloadLibrary(KIV_VideoDevice* device);
void* KIV_EGL_GetProcAddress(KIV_VideoDevice* device, const char* name);
void KIV_EGL_DeleteContext(KIV_VideoDevice* device, KIV_GLContext context);
int KIV_EGL_SetSwapInterval(KIV_VideoDevice* device, int interval);
int KIV_EGL_GetSwapInterval(KIV_VideoDevice* device);

namespace kiv::video {

constexpr EGLenum eglApiOf(const KIV_GLConfig& config) {
  return config.profile_mask == KIV_GLPROFILE_ES ? EGL_OPENGL_ES_API : EGL_OPENGL_API;
}

// Fills the five operations above into a device.
void useEglOperations(KIV_VideoDevice& device);

// The device's EGL state, or null with the error text set.
KIV_EGLData* requireEgl(KIV_VideoDevice* device);

}  // namespace kiv::video
