// Hints, environment variables and the version, between Java and the library.
#include <atomic>

#include "KIV_stdlib.h"
#include "android/glue.h"
#include "android/jni/strings.h"
#include "android/natives.h"
#include "android/system_log.h"
#include "base/android_calls.h"
#include "base/hints.h"

using kiv::android::activity;
using kiv::jni::toJava;
using kiv::jni::toUtf8;

namespace {

// Set after a successful request, so the variables are fetched from Java until that works once.
constinit std::atomic<bool> manifest_published = false;

// Reporting an exception reads the environment, and would ask again.
constinit thread_local bool asking_for_manifest = false;

}  // namespace

void Android_JNI_GetManifestEnvironmentVariables() {
  // Returns without marking anything as done, so a call after the setup still fetches the
  // variables.
  if (!activity.getManifestEnvironmentVariables.exists()) {
    KIV_ANDROID_LOG(WARN, "Request to get environment variables before JNI is ready");
    return;
  }
  // The second flag belongs to the thread, so it stops a nested request but not one from another
  // thread.
  if (manifest_published || asking_for_manifest) return;
  asking_for_manifest = true;
  if (activity.getManifestEnvironmentVariables()) manifest_published = true;
  asking_for_manifest = false;
}

jstring KIV_NATIVE(KIVActivity, nativeGetVersion)(JNIEnv* env, jclass) { return toJava(env, KIV_VERSION_TEXT); }

jstring KIV_NATIVE(KIVActivity, nativeGetHint)(JNIEnv* env, jclass, jstring name) {
  // The temporary HintValue lives until the end of the whole expression, so its text is still
  // there while the Java string is made.
  return toJava(env, kiv::HintValue(toUtf8(env, name).c_str()).get());
}

jboolean KIV_NATIVE(KIVActivity, nativeGetHintBoolean)(JNIEnv* env, jclass, jstring name, jboolean fallback) {
  return KIV_GetHintBoolean(toUtf8(env, name).c_str(), fallback);
}

void KIV_NATIVE(KIVActivity, nativeSetenv)(JNIEnv* env, jclass, jstring name, jstring value) {
  // The 1 asks for an existing value to be overwritten.
  KIV_setenv(toUtf8(env, name).get(), toUtf8(env, value).get(), 1);
}
