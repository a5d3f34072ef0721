/*
 * Turns Java's asynchronous permission request into a blocking call. The asker raises a pending
 * flag, sends the request and polls until nativePermissionResult, on another thread, has stored
 * the answer and lowered the flag. A mutex admits one asker at a time, since both share one pair
 * of flags.
 */
#include "android/permissions.h"

#include <atomic>

#include "KIV_android.h"
#include "KIV_timer.h"
#include "android/glue.h"
#include "android/natives.h"
#include "base/support/lock.h"

namespace {

constexpr int kRequestCode = 1;
constexpr uint32_t kAnswerPollMs = 10;

constinit kiv::Mutex turn;  // Held until the asker has read its own answer.
constinit std::atomic<bool> mPermissionRequestPending = false;
constinit std::atomic<bool> mPermissionRequestResult = false;

}  // namespace

bool Android_JNI_RequestPermission(const char* permission) {
  const kiv::ScopedLock lock(turn);
  // Raised before the request goes out; raised later, it could wipe out a quick answer and the
  // loop would not end.
  mPermissionRequestPending = true;
  kiv::jni::Frame frame;
  kiv::android::activity.requestPermission(frame, permission, kRequestCode);
  if (!frame) return false;
  while (mPermissionRequestPending) KIV_Delay(kAnswerPollMs);
  return mPermissionRequestResult;
}

KIV_Bool KIV_AndroidRequestPermission(const char* permission) {
  if (permission) return Android_JNI_RequestPermission(permission);
  kiv::invalidParameter("permission");
  return KIV_FALSE;
}

void KIV_NATIVE(KIVActivity, nativePermissionResult)(JNIEnv*, jclass, jint, jboolean granted) {
  // Stored first, because lowering the flag lets the asker read it.
  mPermissionRequestResult = granted;
  mPermissionRequestPending = false;
}
