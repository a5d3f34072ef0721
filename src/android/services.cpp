// Small questions and requests to the activity and the system.
#include <sys/system_properties.h>

#include <atomic>

#include "KIV_android.h"
#include "KIV_string.h"
#include "android/glue.h"
#include "base/android_calls.h"

using kiv::android::activity;

namespace {

// 0 until the level has been read. Two threads may both read it, which does no harm as both store
// the same number.
constinit std::atomic<int> sdk_level = 0;

int Android_JNI_OpenURL(const char* url) { return activity.openURL.resultOr(-1, url); }

}  // namespace

int KIV_GetAndroidSDKVersion() {
  if (sdk_level == 0) {
    char level[PROP_VALUE_MAX] = {};
    // The call returns the length of the value, so a missing or empty property leaves 0 and the
    // next caller asks again.
    if (__system_property_get("ro.build.version.sdk", level) > 0) sdk_level = KIV_atoi(level);
  }
  return sdk_level;
}

void* KIV_AndroidGetActivity() {
  kiv::jni::Frame frame;
  // The activity's reference is carried out of the frame, whose other references end here.
  return frame.popKeeping(activity.getContext(frame));
}

KIV_Bool KIV_IsAndroidTV() { return activity.isAndroidTV(); }
KIV_Bool KIV_IsChromebook() { return activity.isChromebook(); }
KIV_Bool KIV_IsDeXMode() { return activity.isDeXMode(); }
bool Android_JNI_IsTablet() { return activity.isTablet(); }

void KIV_AndroidBackButton() { activity.manualBackButton(); }

int KIV_AndroidShowToast(const char* message, int duration, int gravity, int x_offset, int y_offset) {
  // -1 is the answer when the call to Java gives no result.
  return activity.showToast.resultOr(-1, message, duration, gravity, x_offset, y_offset);
}

int KIV_AndroidSendMessage(uint32_t command, int parameter) {
  // Commands below the user range are refused before Java is called.
  return command >= KIV_ANDROID_COMMAND_USER && activity.sendMessage(static_cast<int>(command), parameter) ? 0 : -1;
}

int KIV_SYS_OpenURL(const char* url) { return Android_JNI_OpenURL(url); }
