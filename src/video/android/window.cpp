// The one window, and the surface that Java gives it and takes away.
#include <android/native_window_jni.h>

#include <optional>
#include <utility>

#include "KIV_android.h"
#include "KIV_timer.h"
#include "android/glue.h"
#include "android/lifecycle.h"
#include "android/natives.h"
#include "android/system_log.h"
#include "base/hints.h"
#include "events/keyboard.h"
#include "events/mouse.h"
#include "events/senders.h"
#include "video/android/driver.h"
#include "video/device.h"
#include "video/egl.h"

using namespace kiv::android;

// Null means that there is no window, and the surface callbacks from Java then do nothing. It is
// set as the last step of creation and cleared as the first step of destruction, both under the
// activity's lock, so a callback does not meet a half-built window.
constinit KIV_Window* Android_Window = nullptr;

namespace {

using NativeWindow = kiv::Handle<ANativeWindow, ANativeWindow_release>;

constexpr int kInterfaceMajorVersion = 2;
// The last check gives up without sleeping, so 50 checks make 49 waits of 10 ms: the UI thread is
// held for about half a second at most, plus the time to get the lock back.
constexpr int kReleaseChecks = 50;
constexpr uint32_t kReleasePollMs = 10;

// ANativeWindow_fromSurface returns a reference that the caller owns; the NativeWindow takes it
// and gives it back with ANativeWindow_release. A missing Java surface is turned into null before
// it can reach the NDK call.
NativeWindow Android_JNI_GetNativeWindow(const char* failure) {
  kiv::jni::Frame frame;
  jobject surface = activity.getNativeSurface(frame);
  return NativeWindow(frame.require(surface ? ANativeWindow_fromSurface(frame.env(), surface) : nullptr, failure));
}

// The new window is in place before the old one is released, so the field never holds a released
// pointer. A null replacement just empties it.
void replaceNativeWindow(Android_WindowData& data, NativeWindow replacement) {
  if (ANativeWindow* old = data.native_window.exchange(replacement.release())) ANativeWindow_release(old);
}

// The EGL surface was made on the native window, so it goes first. Both fields are emptied by
// exchange, so when Java takes the surface away and the window is destroyed later, nothing is
// released twice.
void releaseSurface(KIV_VideoDevice* device, Android_WindowData& data) {
  KIV_EGL_DestroySurface(device, data.egl_surface.exchange(nullptr));
  replaceNativeWindow(data, nullptr);
}

void requestOrientation(const KIV_Window& window) {
  const kiv::HintValue hint("KIV_IOS_ORIENTATIONS");
  activity.setOrientation(window.w, window.h, window.has(KIV_WINDOW_RESIZABLE), hint.get() ? hint.get() : "");
}

int createLocked(KIV_VideoDevice* device, KIV_Window* window) {
  const RunningActivityLock lock;
  if (!lock) return -1;
  if (Android_Window) return kiv::fail("Android only supports one window");

  // This has to come before setSize: it passes on the size that the application asked for, which
  // is then overwritten with the screen's.
  requestOrientation(*window);
  window->x = 0;
  window->y = 0;
  window->setSize(Android_Screen.surface_width, Android_Screen.surface_height);
  window->setFlags(KIV_WINDOW_HIDDEN, false);
  window->setFlags(KIV_WINDOW_SHOWN, true);

  auto data = kiv::make<Android_WindowData>();
  if (!data) return kiv::outOfMemory();
  NativeWindow native = Android_JNI_GetNativeWindow("Could not fetch native window");
  if (!native) return -1;
  if (window->has(KIV_WINDOW_OPENGL)) {
    data->egl_surface = KIV_EGL_CreateSurface(device, native.get());
    if (!data->egl_surface) return -1;
  }
  // Ownership moves only when nothing can fail any more. Until then the locals hold the native
  // window and the data, and an early return frees them and leaves Android_Window null.
  data->native_window = native.release();
  window->driver_data = data.release();
  Android_Window = window;
  return 0;
}

int Android_CreateWindow(KIV_VideoDevice* device, KIV_Window* window) {
  const int result = createLocked(device, window);
  // The lock ended with createLocked, so this report and the focus events below run without it,
  // and a watcher may call back into video.
  reportNativeWindowFormat();
  if (result < 0) return result;
  // Each may post an event.
  KIV_SetMouseFocusWindow(window);
  KIV_SetKeyboardFocusWindow(window);
  return 0;
}

void Android_DestroyWindow(KIV_VideoDevice* device, KIV_Window* window) {
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    if (window != Android_Window) return;
    // Once this is null and the lock is released, later callbacks from Java find no window and
    // leave its data alone.
    Android_Window = nullptr;
    releaseSurface(device, *dataOf(window));
    kiv::destroy(dataOf(window));
    window->driver_data = nullptr;
  }
  // The record is freed after this; Java's notices that found the window on other threads are still posting for it.
  kiv::CallbackCall::awaitOthers(&kWindowNotices, window->id);
}

void Android_SetWindowTitle(KIV_VideoDevice*, KIV_Window* window) { activity.setActivityTitle(window->title.get()); }

void Android_MinimizeWindow(KIV_VideoDevice*, KIV_Window*) { activity.minimizeWindow(); }

void Android_SetWindowResizable(KIV_VideoDevice*, KIV_Window* window, bool) { requestOrientation(*window); }

// The size of the native window when the window's differs from it, else nothing; under the activity's lock.
std::optional<std::pair<int, int>> nativeSizeChange(KIV_Window* window) {
  ANativeWindow* native = dataOf(window)->native_window;
  if (!native) {
    kiv::fail("Missing native window");
    return std::nullopt;
  }
  const int width = ANativeWindow_getWidth(native);
  const int height = ANativeWindow_getHeight(native);
  if (width < 0 || height < 0) {
    kiv::fail("ANativeWindow_getWidth/Height() fails");
    return std::nullopt;
  }
  // A window of 1280x720 on a native window of 1920x1080 yields {1920, 1080}; equal sizes yield
  // nothing, so no needless event is posted.
  if (width == window->w && height == window->h) return std::nullopt;
  return std::pair{width, height};
}

void Android_SetWindowFullscreen(KIV_VideoDevice*, KIV_Window* window, KIV_VideoDisplay*, bool fullscreen) {
  // The size is carried out of the locked block so that the event is posted after the mutex is
  // released.
  std::optional<std::pair<int, int>> size;
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    if (window != Android_Window) return;
    if (!window->is_destroying) activity.setWindowStyle(fullscreen);
    // On a desktop the window does not grow to the screen's size, and no notice says so.
    if (KIV_IsDeXMode() || KIV_IsChromebook()) size = nativeSizeChange(window);
  }
  if (size) KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, size->first, size->second);
}

// The caller fills in the version before the call, and on another major version the rest of the
// record is left untouched. The pointers are handed out without a reference of their own, so they
// are good only while the window keeps its surface.
bool Android_GetWindowWMInfo(KIV_VideoDevice*, KIV_Window* window, KIV_SysWMinfo* info) {
  if (info->version.major != kInterfaceMajorVersion) {
    kiv::fail("Application not compiled with KIV %d", kInterfaceMajorVersion);
    return false;
  }
  const Android_WindowData* data = dataOf(window);
  info->subsystem = KIV_SYSWM_ANDROID;
  info->info.android = data ? KIV_SysWMAndroid{data->native_window, data->egl_surface} : KIV_SysWMAndroid{};
  return true;
}

// Gives the pump time to see the pause and let go of the surface, for which it needs the lock.
void awaitContextRelease() {
  // The window is looked up again on each pass, since it may be destroyed while the lock is open.
  for (int checks = 1; Android_Window && !dataOf(Android_Window)->context_released; ++checks) {
    if (checks == kReleaseChecks) {
      kiv::fail("Try to release egl_surface with context probably still active");
      return;
    }
    // The caller must hold the mutex. It is taken again at the end of each pass, so the loop's
    // condition is tested under the lock.
    const kiv::ScopedUnlock unlocked(Android_ActivityMutex);
    KIV_Delay(kReleasePollMs);
  }
}

}  // namespace

void kiv::android::useWindowOperations(KIV_VideoDevice& device) {
  device.CreateWindow = Android_CreateWindow;
  device.DestroyWindow = Android_DestroyWindow;
  device.SetWindowTitle = Android_SetWindowTitle;
  device.MinimizeWindow = Android_MinimizeWindow;
  device.SetWindowResizable = Android_SetWindowResizable;
  device.SetWindowFullscreen = Android_SetWindowFullscreen;
  device.GetWindowWMInfo = Android_GetWindowWMInfo;
}

void KIV_NATIVE(KIVActivity, onNativeSurfaceCreated)(JNIEnv*, jclass) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  if (!Android_Window) return;
  // If the fetch fails, null takes the old window's place, and onNativeSurfaceChanged then makes
  // no EGL surface. A window created later fetches the surface for itself.
  replaceNativeWindow(*dataOf(Android_Window),
                      Android_JNI_GetNativeWindow("Could not fetch native window from UI thread"));
}

void KIV_NATIVE(KIVActivity, onNativeSurfaceChanged)(JNIEnv*, jclass) {
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    // An EGL surface on a window of another kind would take it away from Vulkan or from the application.
    if (!Android_Window || !Android_Window->has(KIV_WINDOW_OPENGL)) return;
    Android_WindowData& data = *dataOf(Android_Window);
    // Java may report several changes for one surface; an EGL surface that exists is kept, and a
    // new one is made only after releaseSurface has emptied the field.
    if (data.egl_surface || !data.native_window) return;
    data.egl_surface = KIV_EGL_CreateSurface(KIV_CurrentVideoDevice(), data.native_window);
  }
  reportNativeWindowFormat();
}

void KIV_NATIVE(KIVActivity, onNativeSurfaceDestroyed)(JNIEnv*, jclass) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  awaitContextRelease();
  // The window is tested after the wait because it may have gone meanwhile. When the wait runs
  // out, the surface is released all the same.
  if (Android_Window) releaseSurface(KIV_CurrentVideoDevice(), *dataOf(Android_Window));
}

void KIV_NATIVE(KIVActivity, nativeFocusChanged)(JNIEnv*, jclass, jboolean has_focus) {
  // The first function only turns Java's flag into an event code; the second receives that code
  // with the window and posts it.
  noticeForWindow(
      [has_focus](KIV_Window&) -> uint8_t {
        return has_focus ? KIV_WINDOWEVENT_FOCUS_GAINED : KIV_WINDOWEVENT_FOCUS_LOST;
      },
      [](KIV_Window& window, uint8_t event) {
        KIV_ANDROID_LOG(VERBOSE, "nativeFocusChanged()");
        KIV_PostWindowEvent(&window, event, 0, 0);
      });
}
