/*
 * Binds the three Java glue classes as each one's native setup is called, and marks the main
 * function ready once all three are bound. Each entry point passes its class to setUp(), which
 * checks the whole set every time, so the classes may arrive in any order. The activity's entry
 * point also stores the JNI environment and starts the lifecycle before it binds.
 */
#include "android/glue.h"

#include "KIV_main.h"
#include "android/jni/environment.h"
#include "android/lifecycle.h"
#include "android/natives.h"
#include "android/system_log.h"

namespace kiv::android {

constinit ActivityClass activity;
constinit AudioManagerClass audio_manager;
constinit ControllerManagerClass controller_manager;

// Without a VM there is no Java to ask, so this gives null before using the frame.
Context requireContext(jni::Frame& frame) {
  return jni::hasVm() ? frame.require(activity.getContext(frame), "Couldn't get Android context!") : nullptr;
}

namespace {

// A failed bind is only logged, and the result is 0 either way.
jint setUp(JNIEnv* env, jclass type, jni::GlueClass& glue, const char* name) {
  if (!glue.bind(env, type)) {
    KIV_ANDROID_LOG(WARN, "Missing some Java callbacks, do you have the latest version of %s.java?", name);
  }
  if (activity.isBound() && audio_manager.isBound() && controller_manager.isBound()) KIV_SetMainReady();
  return 0;
}

}  // namespace
}  // namespace kiv::android

using namespace kiv::android;

jint KIV_NATIVE(KIVActivity, nativeSetupJNI)(JNIEnv* env, jclass type) {
  KIV_ANDROID_LOG(VERBOSE, "nativeSetupJNI()");
  Android_JNI_SetEnv(env);
  if (!kiv::jni::hasVm()) KIV_ANDROID_LOG(ERROR, "failed to found a JavaVM");
  startLifecycle();
  return setUp(env, type, activity, "KIVActivity");
}

jint KIV_NATIVE(KIVAudioManager, nativeSetupJNI)(JNIEnv* env, jclass type) {
  KIV_ANDROID_LOG(VERBOSE, "AUDIO nativeSetupJNI()");
  return setUp(env, type, audio_manager, "KIVAudioManager");
}

jint KIV_NATIVE(KIVControllerManager, nativeSetupJNI)(JNIEnv* env, jclass type) {
  KIV_ANDROID_LOG(VERBOSE, "CONTROLLER nativeSetupJNI()");
  return setUp(env, type, controller_manager, "KIVControllerManager");
}
