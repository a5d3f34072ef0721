// The native methods that JNI_OnLoad registers. Each is defined beside what it feeds, in its subsystem's directory.
#pragma once

#include <jni.h>

#include "KIV_types.h"
#include "android/glue_package.h"

extern "C" {

// src/android/
KIV_API jstring KIV_NATIVE(KIVActivity, nativeGetVersion)(JNIEnv*, jclass);
// KIVAudioManager and KIVControllerManager have a nativeSetupJNI as well, so the class argument of
// KIV_NATIVE is what keeps the three functions apart. The macros in on_load.cpp pass on just the
// method's name and the function, which means the Java signature has to follow from the parameter
// types declared here. Changing a type without the matching Java declaration makes RegisterNatives
// fail for that class, and the load goes on with no more than a log line.
KIV_API jint KIV_NATIVE(KIVActivity, nativeSetupJNI)(JNIEnv*, jclass);
KIV_API jint KIV_NATIVE(KIVAudioManager, nativeSetupJNI)(JNIEnv*, jclass);
KIV_API jint KIV_NATIVE(KIVControllerManager, nativeSetupJNI)(JNIEnv*, jclass);
// Returns what the entry function returns, or -1 when the library or the function cannot be found.
// The arguments are declared as a plain object but are cast to an array of strings; a null array
// leaves the program name as the sole argument. This call lasts as long as the application's main.
KIV_API jint KIV_NATIVE(KIVActivity, nativeRunMain)(JNIEnv*, jclass, jstring library, jstring function,
                                                    jobject arguments);
KIV_API void KIV_NATIVE(KIVActivity, nativePause)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeResume)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeSendQuit)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeQuit)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeLowMemory)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeLocaleChanged)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeClipboardChanged)(JNIEnv*, jclass);
// Posts the file and the end of the drop together, so a drop of three files is three calls and
// three complete drops.
KIV_API void KIV_NATIVE(KIVActivity, onNativeDropFile)(JNIEnv*, jclass, jstring path);
KIV_API void KIV_NATIVE(KIVActivity, onNativeAccel)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z);
// The name is converted to UTF-8 for the lookup, and the hint's text is converted back into a new
// Java string.
KIV_API jstring KIV_NATIVE(KIVActivity, nativeGetHint)(JNIEnv*, jclass, jstring name);
// The fallback is handed to the hint lookup as its default value.
KIV_API jboolean KIV_NATIVE(KIVActivity, nativeGetHintBoolean)(JNIEnv*, jclass, jstring name, jboolean fallback);
// Replaces a variable that is already set.
KIV_API void KIV_NATIVE(KIVActivity, nativeSetenv)(JNIEnv*, jclass, jstring name, jstring value);
// Ends the wait in Android_JNI_RequestPermission, so it has to arrive on another thread than the
// one that asked. The request code is ignored, because one request at most is waiting at a time.
KIV_API void KIV_NATIVE(KIVActivity, nativePermissionResult)(JNIEnv*, jclass, jint request_code, jboolean granted);

// src/video/android/
KIV_API void KIV_NATIVE(KIVActivity, nativeSetScreenResolution)(JNIEnv*, jclass, jint surface_width,
                                                                jint surface_height, jint device_width,
                                                                jint device_height, jfloat rate);
KIV_API void KIV_NATIVE(KIVActivity, onNativeResize)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeOrientationChanged)(JNIEnv*, jclass, jint orientation);
KIV_API void KIV_NATIVE(KIVActivity, onNativeSurfaceCreated)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeSurfaceChanged)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeSurfaceDestroyed)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeFocusChanged)(JNIEnv*, jclass, jboolean has_focus);
KIV_API void KIV_NATIVE(KIVActivity, onNativeKeyDown)(JNIEnv*, jclass, jint key_code);
KIV_API void KIV_NATIVE(KIVActivity, onNativeKeyUp)(JNIEnv*, jclass, jint key_code);
KIV_API jboolean KIV_NATIVE(KIVActivity, onNativeSoftReturnKey)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, onNativeKeyboardFocusLost)(JNIEnv*, jclass);
KIV_API void KIV_NATIVE(KIVActivity, nativeAddTouch)(JNIEnv*, jclass, jint touch_device, jstring name);
KIV_API void KIV_NATIVE(KIVActivity, onNativeTouch)(JNIEnv*, jclass, jint touch_device, jint pointer, jint action,
                                                    jfloat x, jfloat y, jfloat pressure);
KIV_API void KIV_NATIVE(KIVActivity, onNativeMouse)(JNIEnv*, jclass, jint buttons, jint action, jfloat x, jfloat y,
                                                    jboolean relative);
KIV_API void KIV_NATIVE(KIVInputConnection, nativeCommitText)(JNIEnv*, jclass, jstring text, jint cursor_position);
// A jchar is one UTF-16 unit, so a character above U+FFFF does not fit in one call: U+1F600, for
// example, is the two units D83D and DE00.
KIV_API void KIV_NATIVE(KIVInputConnection, nativeGenerateScancodeForUnichar)(JNIEnv*, jclass, jchar character);

// src/audio/android/
KIV_API void KIV_NATIVE(KIVAudioManager, addAudioDevice)(JNIEnv*, jclass, jboolean capture, jint device_id);
// Takes the same pair as addAudioDevice, the direction and the id.
KIV_API void KIV_NATIVE(KIVAudioManager, removeAudioDevice)(JNIEnv*, jclass, jboolean capture, jint device_id);

// src/joystick/android/
KIV_API jint KIV_NATIVE(KIVControllerManager, onNativePadDown)(JNIEnv*, jclass, jint device_id, jint key_code);
KIV_API jint KIV_NATIVE(KIVControllerManager, onNativePadUp)(JNIEnv*, jclass, jint device_id, jint key_code);
KIV_API void KIV_NATIVE(KIVControllerManager, onNativeJoy)(JNIEnv*, jclass, jint device_id, jint axis, jfloat value);
KIV_API void KIV_NATIVE(KIVControllerManager, onNativeHat)(JNIEnv*, jclass, jint device_id, jint hat, jint x, jint y);
KIV_API jint KIV_NATIVE(KIVControllerManager,
                        nativeAddJoystick)(JNIEnv*, jclass, jint device_id, jstring name, jstring descriptor,
                                           jint vendor_id, jint product_id, jboolean accelerometer, jint button_mask,
                                           jint axis_count, jint axis_mask, jint hat_count, jint ball_count);
KIV_API jint KIV_NATIVE(KIVControllerManager, nativeRemoveJoystick)(JNIEnv*, jclass, jint device_id);

// src/haptic/android/
KIV_API jint KIV_NATIVE(KIVControllerManager, nativeAddHaptic)(JNIEnv*, jclass, jint device_id, jstring name);
KIV_API jint KIV_NATIVE(KIVControllerManager, nativeRemoveHaptic)(JNIEnv*, jclass, jint device_id);

}  // extern "C"
