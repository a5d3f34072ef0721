// The one display, kept in step with what Java reports about the screen.
#include <optional>
#include <utility>

#include "KIV_log.h"
#include "android/glue.h"
#include "android/lifecycle.h"
#include "android/natives.h"
#include "base/support/out_parameter.h"
#include "base/support/saturate.h"
#include "events/senders.h"
#include "video/android/driver.h"
#include "video/android_calls.h"
#include "video/device.h"
#include "video/display.h"

// Java's notices store the screen's measures, orientation and resizes here under
// Android_ActivityMutex, and the application's thread carries them over to the display and the
// window later. A new resolution reaches an existing display only once a resize has been flagged
// and the pump calls applyResize. Surface formats take a similar path: they are recorded under the
// lock and logged after it. Orientation is the exception, posted straight from Java's notice when
// there is a window.
constinit Android_ScreenInfo Android_Screen;

namespace {

// Kept apart from the display because Java may report it before there is one; Android_InitDisplay
// then picks it up.
constinit int mDisplayOrientation = 0;  // Guarded by Android_ActivityMutex.

// The formats of the latest window surface, until they are logged. Guarded by Android_ActivityMutex.
struct FormatReport {
  // Both are Android's format numbers, not KIV pixel formats; they are translated when logged.
  int wanted;
  int granted;
};
// Holds one report only: a second surface made before the logging replaces the first.
constinit std::optional<FormatReport> mFormatReport;

// Java has resized the surface since the pump last looked. Guarded by Android_ActivityMutex.
constinit bool mResized = false;

// A number not listed gives KIV_PIXELFORMAT_UNKNOWN, which Android_Screen.format then carries as
// well.
uint32_t Android_FormatToPixelFormat(int format) {
  switch (format) {
    case 1: return KIV_PIXELFORMAT_RGBA8888;
    case 2: return KIV_PIXELFORMAT_RGBX8888;
    case 3: return KIV_PIXELFORMAT_RGB24;
    case 4:
    case 277: return KIV_PIXELFORMAT_RGB565;
    case 5: return KIV_PIXELFORMAT_BGRA8888;
    case 6: return KIV_PIXELFORMAT_RGBA5551;
    case 7: return KIV_PIXELFORMAT_RGBA4444;
    default: return KIV_PIXELFORMAT_UNKNOWN;
  }
}

// The caller holds the activity's lock, so that no reader sees a new width beside an old height.
void Android_ScreenResolution(int surface_width, int surface_height, int device_width, int device_height, float rate) {
  Android_Screen.surface_width = surface_width;
  Android_Screen.surface_height = surface_height;
  Android_Screen.device_width = device_width;
  Android_Screen.device_height = device_height;
  Android_Screen.refresh_rate = kiv::saturate<int>(rate);
}

// A mode describes the whole device, so it takes the device's size and not the surface's. To be
// called under the activity's lock.
KIV_DisplayMode screenMode() {
  return {Android_Screen.format, Android_Screen.device_width, Android_Screen.device_height,
          Android_Screen.refresh_rate};
}

// While there is a window, there is a device with its display.
KIV_VideoDisplay& theDisplay() { return KIV_CurrentVideoDevice()->displays[0]; }

void Android_WindowResized(KIV_Window* window) {
  KIV_Point size{};
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    // Reads and clears the flag in one step under the lock. Several resizes between two pumps thus
    // become one event with the latest size, and one that comes after this step waits for the next
    // pump.
    if (!std::exchange(mResized, false)) return;
    KIV_VideoDisplay& display = theDisplay();
    display.desktop_mode = display.current_mode = screenMode();
    // The list's first entry must follow too, or it would still offer the old size.
    if (!display.modes.empty()) display.modes[0] = screenMode();
    // Copied out because the event is posted after the lock is let go. With a device of 1080 x
    // 2400 and a surface of 1080 x 2200, the modes get 2400 and the event 2200.
    size = {Android_Screen.surface_width, Android_Screen.surface_height};
  }
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, size.x, size.y);
}

}  // namespace

void kiv::android::applyResize() {
  // Only the application's thread changes Android_Window, so that thread may read it here without
  // the lock.
  if (Android_Window) Android_WindowResized(Android_Window);
}

int Android_InitDisplay() {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  const KIV_DisplayMode mode = screenMode();
  if (kiv::video::addSingleModeDisplay(mode, mode) < 0) return -1;
  // Only after the display was added, since theDisplay takes the first entry of the device's list.
  theDisplay().orientation = mDisplayOrientation;
  return 0;
}

int Android_GetDisplayDPI(KIV_VideoDevice*, KIV_VideoDisplay*, float* diagonal, float* horizontal, float* vertical) {
  kiv::jni::Frame frame;
  jobject metrics = kiv::android::activity.getDisplayDPI(frame);
  // The types must match the Java fields of DisplayMetrics: densityDpi is an int, xdpi and ydpi
  // are floats.
  const int density = frame.field<int>(metrics, "densityDpi");
  const float x = frame.field<float>(metrics, "xdpi");
  const float y = frame.field<float>(metrics, "ydpi");
  // One check after the reads covers them all. Nothing is stored before it, so a failure leaves
  // the caller's values untouched.
  if (!frame) return frame.fail(KIV_ERRORCODE_UNSUPPORTED);
  kiv::storeIfWanted(diagonal, static_cast<float>(density));
  kiv::storeIfWanted(horizontal, x);
  kiv::storeIfWanted(vertical, y);
  return 0;
}

// Surfaces are made under the activity's lock, and the log output is the application's.
void Android_NativeWindowFormat(int wanted, int granted) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  // The display's own modes take up this format at the next applied resize, or when the display is
  // added.
  Android_Screen.format = Android_FormatToPixelFormat(granted);
  mFormatReport = FormatReport{wanted, granted};
}

void kiv::android::reportNativeWindowFormat() {
  std::optional<FormatReport> report;
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    // Taking the report out empties it, so that each is logged once, and lets the logging run
    // without the lock.
    report = std::exchange(mFormatReport, std::nullopt);
  }
  if (!report) return;
  KIV_Log("pixel format wanted %s (%d), got %s (%d)",
          KIV_GetPixelFormatName(Android_FormatToPixelFormat(report->wanted)), report->wanted,
          KIV_GetPixelFormatName(Android_FormatToPixelFormat(report->granted)), report->granted);
}

// Only stores the numbers. Without an onNativeResize after it, an existing display keeps its old
// modes.
void KIV_NATIVE(KIVActivity, nativeSetScreenResolution)(JNIEnv*, jclass, jint surface_width, jint surface_height,
                                                        jint device_width, jint device_height, jfloat rate) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  Android_ScreenResolution(surface_width, surface_height, device_width, device_height, rate);
}

// The display and the window are the application's thread's to read without a lock, so it is that thread's pump
// that brings them in step (kiv::android::applyResize).
void KIV_NATIVE(KIVActivity, onNativeResize)(JNIEnv*, jclass) {
  const kiv::ScopedLock lock(Android_ActivityMutex);
  // With no window there is nobody to tell, and no flag is left behind for a later window.
  if (Android_Window) mResized = true;
}

// The value is stored even without a window. The event needs one, as theDisplay relies on a window
// to know that the device exists.
void KIV_NATIVE(KIVActivity, onNativeOrientationChanged)(JNIEnv*, jclass, jint orientation) {
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    mDisplayOrientation = orientation;
  }
  kiv::android::noticeForWindow([](KIV_Window&) { return 0; },
                                [orientation](KIV_Window&, int) {
                                  KIV_PostDisplayEvent(&theDisplay(), KIV_DISPLAYEVENT_ORIENTATION, orientation);
                                });
}
