// The soft keyboard, and the text that it types.
#include <atomic>

#include "KIV_hints.h"
#include "KIV_textinput.h"
#include "android/glue.h"
#include "android/jni/strings.h"
#include "android/natives.h"
#include "events/keyboard.h"
#include "video/android/driver.h"

using namespace kiv::android;

namespace {

// What the application last asked for, not what is on the screen. It outlasts a pause, which is
// how a resume knows whether to show the keyboard again.
constinit std::atomic<bool> Android_ScreenKeyboardRequested = false;

// Sends the rectangle as last set, all zeros if none ever was.
void showTextInput(KIV_VideoDevice* device) {
  const KIV_Rect& rect = dataOf(device).text_input_rect;
  activity.showTextInput(rect.x, rect.y, rect.w, rect.h);
}

bool Android_HasScreenKeyboardSupport(KIV_VideoDevice*) { return true; }

void Android_ShowScreenKeyboard(KIV_VideoDevice* device, KIV_Window*) {
  showTextInput(device);
  Android_ScreenKeyboardRequested = true;
}

void Android_HideScreenKeyboard(KIV_VideoDevice*, KIV_Window*) {
  activity.sendMessage(kHideKeyboardCommand, 0);
  Android_ScreenKeyboardRequested = false;
}

// Asks Java, because the request flag does not tell whether the keyboard is really visible.
bool Android_IsScreenKeyboardShown(KIV_VideoDevice*, KIV_Window*) { return activity.isScreenKeyboardShown(); }

// The copy is not sent to Java here; the next show takes it along. A null rect sets the error and
// keeps the earlier one.
void Android_SetTextInputRect(KIV_VideoDevice* device, const KIV_Rect* rect) {
  if (rect) {
    dataOf(device).text_input_rect = *rect;
  } else {
    kiv::invalidParameter("rect");
  }
}

}  // namespace

void kiv::android::useScreenKeyboardOperations(KIV_VideoDevice& device) {
  Android_ScreenKeyboardRequested = false;  // The request of an earlier device, or activity, is void.
  device.HasScreenKeyboardSupport = Android_HasScreenKeyboardSupport;
  device.ShowScreenKeyboard = Android_ShowScreenKeyboard;
  device.HideScreenKeyboard = Android_HideScreenKeyboard;
  device.IsScreenKeyboardShown = Android_IsScreenKeyboardShown;
  device.SetTextInputRect = Android_SetTextInputRect;
}

// Run at the end of a resume. It does nothing if the latest request was to hide.
void Android_RestoreScreenKeyboard(KIV_VideoDevice* device) {
  if (Android_ScreenKeyboardRequested) showTextInput(device);
}

jboolean KIV_NATIVE(KIVActivity, onNativeSoftReturnKey)(JNIEnv*, jclass) {
  // The hint is off by default; text input then goes on, and Java is told false.
  if (!KIV_GetHintBoolean("KIV_RETURN_KEY_HIDES_IME", false)) return JNI_FALSE;
  KIV_StopTextInput();
  return JNI_TRUE;
}

void KIV_NATIVE(KIVActivity, onNativeKeyboardFocusLost)(JNIEnv*, jclass) { KIV_StopTextInput(); }

void KIV_NATIVE(KIVInputConnection, nativeCommitText)(JNIEnv* env, jclass, jstring text, jint) {
  // A conversion that yields no string posts nothing. The string lives until the post has
  // returned.
  if (const kiv::String utf8 = kiv::jni::toUtf8(env, text)) KIV_PostTextInput(utf8.get());
}

// A jchar is a single UTF-16 unit, so a character beyond U+FFFF cannot arrive here whole.
void KIV_NATIVE(KIVInputConnection, nativeGenerateScancodeForUnichar)(JNIEnv*, jclass, jchar character) {
  KIV_TypeAsciiCharacter(character);
}
