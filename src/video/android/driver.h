// The records of the Android video driver, and what its files offer one another.
#pragma once

#include <EGL/egl.h>

#include <atomic>
#include <optional>

#include "android/lifecycle.h"
#include "base/support/callback_calls.h"
#include "events/video_records.h"

struct ANativeWindow;

namespace kiv::android {

enum class RunState {
  kRunning,
  kPausing,   // The application has yet to take the event that announces the pause.
  kStopping,  // It has; the context and the audio are yet to be given up.
  kPaused,
};

}  // namespace kiv::android

struct Android_VideoData {
  KIV_Rect text_input_rect = {};
  kiv::android::RunState state = kiv::android::RunState::kRunning;
  bool pause_audio = true;  // Asked by the non-blocking pump only.
};

// Changed under Android_ActivityMutex. The atomic fields are also read without it.
struct Android_WindowData {
  std::atomic<EGLSurface> egl_surface = nullptr;
  KIV_GLContext saved_context = nullptr;
  bool context_released = false;  // From the pump's backup until its restore.
  std::atomic<ANativeWindow*> native_window = nullptr;
};

struct Android_ScreenInfo {
  int surface_width = 0;
  int surface_height = 0;
  int device_width = 0;
  int device_height = 0;
  int refresh_rate = 0;
  uint32_t format = KIV_PIXELFORMAT_RGB565;
};

// The driver's only window, or null. The application's thread changes it under Android_ActivityMutex.
extern constinit KIV_Window* Android_Window;

// Takes the activity's lock at a moment when the activity runs, and returns true: when a pause notice waits for its
// resume, it waits with the lock let go, and gives up meanwhile the calling thread's context on the window, as the
// pump would, so that Java can take the surface away. It takes nothing, sets the error and returns false at once when
// the pump has stopped for a pause (the one thread that could end that may be the caller), when the caller is in an
// event watcher or on a Java thread inside a native while a pause waits (Java's main thread, which runs watchers and
// natives, is the one that would resume), or when the wait ends with a quit queued in place of a resume.
bool Android_LockActivityMutexOnceRunning();
void Android_UnlockActivityMutex();

// Guarded by Android_ActivityMutex.
extern constinit Android_ScreenInfo Android_Screen;

// Adds the one display. Returns 0 or -1.
int Android_InitDisplay();
int Android_GetDisplayDPI(KIV_VideoDevice* device, KIV_VideoDisplay* display, float* diagonal, float* horizontal,
                          float* vertical);

void Android_PumpEventsBlocking(KIV_VideoDevice* device);
void Android_PumpEventsNonBlocking(KIV_VideoDevice* device);

void Android_InitTouch();
void Android_InitMouse();
void Android_QuitMouse();

// Shows the screen keyboard again if the application had asked for it.
void Android_RestoreScreenKeyboard(KIV_VideoDevice* device);

namespace kiv::android {

inline Android_VideoData& dataOf(KIV_VideoDevice* device) {
  return *static_cast<Android_VideoData*>(device->driver_data);
}

// Null for a window whose creation has failed.
inline Android_WindowData* dataOf(KIV_Window* window) { return static_cast<Android_WindowData*>(window->driver_data); }

// Each fills one family of a device's operations.
void useWindowOperations(KIV_VideoDevice& device);
void useGlesOperations(KIV_VideoDevice& device);
void useVulkanOperations(KIV_VideoDevice& device);
void useScreenKeyboardOperations(KIV_VideoDevice& device);

void forgetMouseButtons();

// On the application's thread: brings the display's modes and the window in step with Java's latest resize, if any.
void applyResize();

// Logs the formats of the latest EGL window surface, if not done yet. Called once the activity's lock is let go.
void reportNativeWindowFormat();

// Android_LockActivityMutexOnceRunning and Android_UnlockActivityMutex, for a scope.
class [[nodiscard]] RunningActivityLock {
 public:
  RunningActivityLock() : held_(Android_LockActivityMutexOnceRunning()) {}
  RunningActivityLock(const RunningActivityLock&) = delete;
  ~RunningActivityLock() {
    if (held_) Android_UnlockActivityMutex();
  }

  // False when it was refused, with the error set.
  explicit operator bool() const { return held_; }

 private:
  bool held_;
};

// A Java notice about the window: `gather(window)` runs under the activity's lock and returns what to do after it,
// which `post` is then called with, the lock let go. Nothing happens without a window. Until the post returns, the
// window's destruction on another thread waits (Android_DestroyWindow), so the window outlives it.
inline constexpr char kWindowNotices = 0;  // Their family of calls.

template <class Gather, class Post>
void noticeForWindow(Gather gather, Post post) {
  std::optional<CallbackCall> use;
  KIV_Window* window = nullptr;
  std::optional<decltype(gather(*window))> gathered;
  {
    const ScopedLock lock(Android_ActivityMutex);
    window = Android_Window;
    if (!window) return;
    gathered.emplace(gather(*window));
    use.emplace(&kWindowNotices, window->id);
  }
  post(*window, *gathered);
}

}  // namespace kiv::android
