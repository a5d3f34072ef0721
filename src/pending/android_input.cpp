/*
 * Weak fallbacks for the native methods of KIVControllerManager. Key presses and add or remove
 * requests answer -1, and axis and hat motion is dropped.
 */
#include "android/natives.h"

#define WEAK [[gnu::weak]]

// src/joystick/android/ and src/haptic/android/
WEAK jint KIV_NATIVE(KIVControllerManager, onNativePadDown)(JNIEnv*, jclass, jint, jint) { return -1; }
WEAK jint KIV_NATIVE(KIVControllerManager, onNativePadUp)(JNIEnv*, jclass, jint, jint) { return -1; }
WEAK void KIV_NATIVE(KIVControllerManager, onNativeJoy)(JNIEnv*, jclass, jint, jint, jfloat) {}
WEAK void KIV_NATIVE(KIVControllerManager, onNativeHat)(JNIEnv*, jclass, jint, jint, jint, jint) {}
// The parameter list has to match the Java declaration, even though nothing here reads it.
WEAK jint KIV_NATIVE(KIVControllerManager, nativeAddJoystick)(JNIEnv*, jclass, jint, jstring, jstring, jint, jint,
                                                              jboolean, jint, jint, jint, jint, jint) {
  return -1;
}
WEAK jint KIV_NATIVE(KIVControllerManager, nativeRemoveJoystick)(JNIEnv*, jclass, jint) { return -1; }
WEAK jint KIV_NATIVE(KIVControllerManager, nativeAddHaptic)(JNIEnv*, jclass, jint, jstring) { return -1; }
WEAK jint KIV_NATIVE(KIVControllerManager, nativeRemoveHaptic)(JNIEnv*, jclass, jint) { return -1; }
