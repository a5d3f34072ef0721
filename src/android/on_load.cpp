// Where the VM hands itself to the library.
#include <initializer_list>

#include "android/jni/environment.h"
#include "android/jni/frame.h"
#include "android/natives.h"
#include "android/system_log.h"

// Every native but the one that runs the application's main marks its thread as Java's while it runs.
#define ACTIVITY(method) kiv::jni::markedNativeMethod<KIV_NATIVE(KIVActivity, method)>(#method)
// The method's name serves twice, as part of the C++ function's name and, turned into a string, as
// the name Java knows. A misspelt name therefore fails to compile instead of failing when the
// library loads.
#define INPUT_CONNECTION(method) kiv::jni::markedNativeMethod<KIV_NATIVE(KIVInputConnection, method)>(#method)
#define AUDIO_MANAGER(method) kiv::jni::markedNativeMethod<KIV_NATIVE(KIVAudioManager, method)>(#method)
#define CONTROLLER_MANAGER(method) kiv::jni::markedNativeMethod<KIV_NATIVE(KIVControllerManager, method)>(#method)

namespace {

// Binds one Java class to its functions. A failure is logged and not returned, so the caller goes
// on with the next class, and the natives left unbound fail when Java calls them.
void Android_JNI_RegisterMethods(JNIEnv* env, const char* path, std::initializer_list<JNINativeMethod> methods) {
  // FindClass sees the application's classes here because JNI_OnLoad runs in the context of the
  // class loader that loads the library. On a thread attached from native code it would search the
  // system's classes alone.
  jclass type = env->FindClass(path);
  if (!type || env->RegisterNatives(type, methods.begin(), static_cast<jint>(methods.size())) != JNI_OK) {
    // Both a missing class and a method that does not match leave an exception pending. It has to
    // go before the next FindClass, as JNI allows hardly any call while one is pending.
    kiv::jni::discardException(env);
    KIV_ANDROID_LOG(ERROR, "Failed to register methods of %s", path);
  }
  if (type) env->DeleteLocalRef(type);
}

// nativeRunMain is the entry without the marking wrapper: it sets the thread's environment itself
// and clears it when main returns. A native added to natives.h for this class needs an entry here
// too.
void registerActivity(JNIEnv* env) {
  Android_JNI_RegisterMethods(env, KIV_GLUE_PATH "KIVActivity",
                              {ACTIVITY(nativeGetVersion),
                               ACTIVITY(nativeSetupJNI),
                               kiv::jni::nativeMethod("nativeRunMain", KIV_NATIVE(KIVActivity, nativeRunMain)),
                               ACTIVITY(onNativeDropFile),
                               ACTIVITY(nativeSetScreenResolution),
                               ACTIVITY(onNativeResize),
                               ACTIVITY(onNativeSurfaceCreated),
                               ACTIVITY(onNativeSurfaceChanged),
                               ACTIVITY(onNativeSurfaceDestroyed),
                               ACTIVITY(onNativeKeyDown),
                               ACTIVITY(onNativeKeyUp),
                               ACTIVITY(onNativeSoftReturnKey),
                               ACTIVITY(onNativeKeyboardFocusLost),
                               ACTIVITY(onNativeTouch),
                               ACTIVITY(onNativeMouse),
                               ACTIVITY(onNativeAccel),
                               ACTIVITY(onNativeClipboardChanged),
                               ACTIVITY(nativeLowMemory),
                               ACTIVITY(onNativeLocaleChanged),
                               ACTIVITY(nativeSendQuit),
                               ACTIVITY(nativeQuit),
                               ACTIVITY(nativePause),
                               ACTIVITY(nativeResume),
                               ACTIVITY(nativeFocusChanged),
                               ACTIVITY(nativeGetHint),
                               ACTIVITY(nativeGetHintBoolean),
                               ACTIVITY(nativeSetenv),
                               ACTIVITY(onNativeOrientationChanged),
                               ACTIVITY(nativeAddTouch),
                               ACTIVITY(nativePermissionResult)});
}

// The three classes are registered independently, so a failure in one leaves the other two usable.
void registerHelpers(JNIEnv* env) {
  Android_JNI_RegisterMethods(env, KIV_GLUE_PATH "KIVInputConnection",
                              {INPUT_CONNECTION(nativeCommitText), INPUT_CONNECTION(nativeGenerateScancodeForUnichar)});
  Android_JNI_RegisterMethods(
      env, KIV_GLUE_PATH "KIVAudioManager",
      {AUDIO_MANAGER(nativeSetupJNI), AUDIO_MANAGER(addAudioDevice), AUDIO_MANAGER(removeAudioDevice)});
  Android_JNI_RegisterMethods(
      env, KIV_GLUE_PATH "KIVControllerManager",
      {CONTROLLER_MANAGER(nativeSetupJNI), CONTROLLER_MANAGER(onNativePadDown), CONTROLLER_MANAGER(onNativePadUp),
       CONTROLLER_MANAGER(onNativeJoy), CONTROLLER_MANAGER(onNativeHat), CONTROLLER_MANAGER(nativeAddJoystick),
       CONTROLLER_MANAGER(nativeRemoveJoystick), CONTROLLER_MANAGER(nativeAddHaptic),
       CONTROLLER_MANAGER(nativeRemoveHaptic)});
}

}  // namespace

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  // The VM is stored before any native is registered, so no registered native can run without it.
  kiv::jni::setVm(vm);
  void* env = nullptr;
  // The thread that loads the library already belongs to the VM, so asking for its environment is
  // enough and nothing has to be attached.
  if (vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK) {
    registerActivity(static_cast<JNIEnv*>(env));
    registerHelpers(static_cast<JNIEnv*>(env));
  } else {
    KIV_ANDROID_LOG(ERROR, "Failed to get JNI Env");
  }
  // Returned after a failure as well, so the library stays loaded; the VM would refuse it for a
  // version it does not support.
  return JNI_VERSION_1_4;
}
