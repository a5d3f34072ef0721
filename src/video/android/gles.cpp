// GL ES contexts on the window's EGL surface.
#include "android/lifecycle.h"
#include "video/android/driver.h"
#include "video/egl.h"

namespace {

// A window whose creation failed has no driver data, and yields a null surface here.
EGLSurface surfaceOf(KIV_Window* window) {
  const Android_WindowData* data = kiv::android::dataOf(window);
  return data ? data->egl_surface.load() : nullptr;
}

int Android_GLES_LoadLibrary(KIV_VideoDevice* device, const char* path) {
  return KIV_EGL_LoadLibrary(device, path, EGLNativeDisplayType{});
}

// The lock spans both the surface's read and the creation. When it is refused, the result is null
// and the error is already set.
KIV_GLContext Android_GLES_CreateContext(KIV_VideoDevice* device, KIV_Window* window) {
  const kiv::android::RunningActivityLock lock;
  return lock ? KIV_EGL_CreateContext(device, surfaceOf(window)) : nullptr;
}

// Either one missing means release, so both go on as null.
int Android_GLES_MakeCurrent(KIV_VideoDevice* device, KIV_Window* window, KIV_GLContext context) {
  if (!window || !context) return KIV_EGL_MakeCurrent(device, nullptr, nullptr);
  return KIV_EGL_MakeCurrent(device, surfaceOf(window), context);
}

// Surfaces change under this lock, so none can be replaced between its read and the end of the
// swap.
int Android_GLES_SwapWindow(KIV_VideoDevice* device, KIV_Window* window) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  return KIV_EGL_SwapBuffers(device, surfaceOf(window));
}

}  // namespace

// The general EGL set goes in first, so that the four below have the last word.
void kiv::android::useGlesOperations(KIV_VideoDevice& device) {
  video::useEglOperations(device);
  device.GL_LoadLibrary = Android_GLES_LoadLibrary;
  device.GL_CreateContext = Android_GLES_CreateContext;
  device.GL_MakeCurrent = Android_GLES_MakeCurrent;
  device.GL_SwapWindow = Android_GLES_SwapWindow;
}
