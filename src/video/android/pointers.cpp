// Mouse and touch input from Java.
#include <utility>

#include "KIV_log.h"
#include "android/glue.h"
#include "android/jni/strings.h"
#include "android/lifecycle.h"
#include "android/natives.h"
#include "base/support/saturate.h"
#include "events/mouse.h"
#include "events/touch.h"
#include "video/android/driver.h"

namespace {

// Those of android.view.MotionEvent.
enum Action { kDown = 0, kUp = 1, kMove = 2, kPointerDown = 5, kPointerUp = 6, kHoverMove = 7, kScroll = 8 };

// Java's notices name no mouse, so all mouse events are posted under this id.
constexpr uint32_t kMouseId = 0;

struct ButtonBit {
  int bit;
  int button;
};

// The order matters: when several bits changed at once, postFirstButton takes the earliest entry
// here.
constexpr ButtonBit kButtons[] = {{0x1, KIV_BUTTON_LEFT},
                                  {0x2, KIV_BUTTON_RIGHT},
                                  {0x4, KIV_BUTTON_MIDDLE},
                                  {0x10, KIV_BUTTON_X1},
                                  {0x8, KIV_BUTTON_X2}};

// The whole button mask of the latest press or release. Java sends masks, not single buttons, so
// the change is found by comparing with this.
constinit int Android_LastButtonState = 0;  // Guarded by Android_ActivityMutex.

// Posts one button at most: a change of 0x6 posts the right button alone, and a change of 0 posts
// nothing.
void postFirstButton(KIV_Window* window, int changed, uint8_t state) {
  for (const auto [bit, button] : kButtons) {
    if (changed & bit) {
      KIV_PostMouseButton(window, kMouseId, state, button);
      return;
    }
  }
}

// What a mouse notice posts once the activity's lock is let go.
struct MouseReport {
  int action;
  int changed;  // The buttons that went down for kDown, or up for kUp.
};

// Under the activity's lock, which guards the button state.
MouseReport Android_MouseEvent(int buttons, int action) {
  switch (action) {
    // Keeps the bits that are set now and were not before: with 0x1 remembered and 0x3 reported,
    // 0x3 & ~0x1 leaves 0x2, the right button. The exchange stores 0x3 for the next comparison.
    case kDown: return {action, buttons & ~std::exchange(Android_LastButtonState, buttons)};
    // The reverse, bits that were set and no longer are: with 0x3 remembered and 0x1 reported, 0x2
    // is left.
    case kUp: return {action, ~buttons & std::exchange(Android_LastButtonState, buttons)};
    // Moves and scrolls leave the remembered mask alone, so a button that changes during them
    // shows up at the next press or release.
    default: return {action, 0};
  }
}

void postMouse(KIV_Window* window, const MouseReport& report, bool relative, float x, float y) {
  const auto post_motion = [&] {
    // A plain cast of a float beyond the range of int would be undefined behaviour.
    KIV_PostMouseMotion(window, kMouseId, relative, kiv::saturate<int>(x), kiv::saturate<int>(y));
  };
  switch (report.action) {
    case kDown:
      // The motion goes first, so that the mouse is at the place of the click when the button
      // event is posted.
      post_motion();
      postFirstButton(window, report.changed, KIV_PRESSED);
      break;
    case kUp:
      post_motion();
      postFirstButton(window, report.changed, KIV_RELEASED);
      break;
    case kMove:
    case kHoverMove: post_motion(); break;
    // For a scroll, x and y are the wheel's amounts and not a position, so no motion is posted.
    case kScroll: KIV_PostMouseWheel(window, kMouseId, x, y, KIV_MOUSEWHEEL_NORMAL); break;
    default: break;
  }
}

void Android_TouchEvent(KIV_Window* window, KIV_TouchID device, KIV_FingerID finger, int action, float x, float y,
                        float pressure) {
  // Done at each event, so a device that nativeAddTouch never announced is added too. A failure is
  // logged, and the event is still posted.
  if (KIV_AddTouchDevice(device, KIV_TOUCHDEVICE_DIRECT, "") < 0) {
    KIV_Log("error: can't add touch %s, %d", "src/video/android/pointers.cpp", __LINE__);
  }
  switch (action) {
    case kDown:
    // Android tells the first finger from later ones by the action; here the finger's id does
    // that, so both actions post alike.
    case kPointerDown: KIV_PostTouchContact(device, finger, window, true, x, y, pressure); break;
    case kUp:
    case kPointerUp: KIV_PostTouchContact(device, finger, window, false, x, y, pressure); break;
    case kMove: KIV_PostTouchMotion(device, finger, window, x, y, pressure); break;
    default: break;
  }
}

}  // namespace

void Android_InitTouch() { kiv::android::activity.initTouch(); }

// Without this, a press whose bit was still remembered from before would count as no change and
// post no button.
void kiv::android::forgetMouseButtons() {
  const ScopedLock lock(Android_ActivityMutex);
  Android_LastButtonState = 0;
}

void KIV_NATIVE(KIVActivity, onNativeMouse)(JNIEnv*, jclass, jint buttons, jint action, jfloat x, jfloat y,
                                            jboolean relative) {
  // The change is worked out under the lock and posted after it. Without a window the gathering
  // does not run, so the remembered mask stays as it was.
  kiv::android::noticeForWindow(
      [&](KIV_Window&) { return Android_MouseEvent(buttons, action); },
      [&](KIV_Window& window, const MouseReport& report) { postMouse(&window, report, relative, x, y); });
}

void KIV_NATIVE(KIVActivity, onNativeTouch)(JNIEnv*, jclass, jint touch_device, jint pointer, jint action, jfloat x,
                                            jfloat y, jfloat pressure) {
  // Touch has no state to gather; the 0 is there because noticeForWindow stores whatever the first
  // function returns.
  kiv::android::noticeForWindow(
      [](KIV_Window&) { return 0; },
      [&](KIV_Window& window, int) { Android_TouchEvent(&window, touch_device, pointer, action, x, y, pressure); });
}

// Needs no window. The converted name lives only until the call returns.
void KIV_NATIVE(KIVActivity, nativeAddTouch)(JNIEnv* env, jclass, jint touch_device, jstring name) {
  KIV_AddTouchDevice(touch_device, KIV_TOUCHDEVICE_DIRECT, kiv::jni::toUtf8(env, name).get());
}
