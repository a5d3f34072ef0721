// The Java methods that the library calls: `kiv::android::activity.isTablet()`.
#pragma once

#include "android/jni/glue_class.h"

namespace kiv::android {

using Context = jni::Object<"android/content/Context">;

// Each member passes `this` to its constructor, which links it into the list that
// GlueClass::bind() walks, so declaring a member is all it takes to have it looked up. The quoted
// name and the C++ signature must both match the Java method: the JNI descriptor is derived from
// the signature, so bool(int, int, int, int) becomes "(IIII)Z". A mismatch shows up only when
// bind() runs.
struct ActivityClass : jni::GlueClass {
  // A method that returns a reference can be called only with a Frame as first argument, since the
  // reference dies with that frame.
  StaticMethod<Context()> getContext{this, "getContext"};
  StaticMethod<jni::Object<"android/view/Surface">()> getNativeSurface{this, "getNativeSurface"};
  StaticMethod<jni::Object<"android/util/DisplayMetrics">()> getDisplayDPI{this, "getDisplayDPI"};

  StaticMethod<jstring()> clipboardGetText{this, "clipboardGetText"};
  StaticMethod<bool()> clipboardHasText{this, "clipboardHasText"};
  // The text becomes a Java string inside the call's frame. Null is passed on as null; if the
  // string can't be made, Java isn't called at all.
  StaticMethod<void(const char*)> clipboardSetText{this, "clipboardSetText"};

  // The array has to come from a frame that is still alive. The descriptor is "([IIIII)I": one
  // array, then four ints.
  StaticMethod<int(jintArray argb, int w, int h, int hot_x, int hot_y)> createCustomCursor{this, "createCustomCursor"};
  StaticMethod<void(int id)> destroyCustomCursor{this, "destroyCustomCursor"};
  StaticMethod<bool(int id)> setCustomCursor{this, "setCustomCursor"};
  StaticMethod<bool(int id)> setSystemCursor{this, "setSystemCursor"};
  StaticMethod<bool()> supportsRelativeMouse{this, "supportsRelativeMouse"};
  StaticMethod<bool(bool)> setRelativeMouseEnabled{this, "setRelativeMouseEnabled"};

  // False can mean either Java's own answer or a call that failed. Pass a Frame and test it where
  // the difference matters.
  StaticMethod<bool(int x, int y, int w, int h)> showTextInput{this, "showTextInput"};
  StaticMethod<bool()> isScreenKeyboardShown{this, "isScreenKeyboardShown"};
  StaticMethod<void()> initTouch{this, "initTouch"};

  StaticMethod<bool(const char*)> setActivityTitle{this, "setActivityTitle"};
  StaticMethod<void(bool fullscreen)> setWindowStyle{this, "setWindowStyle"};
  StaticMethod<void(int w, int h, bool resizable, const char* hint)> setOrientation{this, "setOrientation"};
  StaticMethod<void()> minimizeWindow{this, "minimizeWindow"};
  StaticMethod<bool()> shouldMinimizeOnFocusLoss{this, "shouldMinimizeOnFocusLoss"};
  StaticMethod<void()> manualBackButton{this, "manualBackButton"};

  StaticMethod<bool()> isAndroidTV{this, "isAndroidTV"};
  StaticMethod<bool()> isChromebook{this, "isChromebook"};
  StaticMethod<bool()> isDeXMode{this, "isDeXMode"};
  StaticMethod<bool()> isTablet{this, "isTablet"};

  StaticMethod<bool(int command, int parameter)> sendMessage{this, "sendMessage"};
  // A failed call gives 0. Where 0 is also a valid answer, resultOr() lets the caller choose
  // another value for failure.
  StaticMethod<int(const char*)> openURL{this, "openURL"};
  StaticMethod<int(const char*, int duration, int gravity, int x, int y)> showToast{this, "showToast"};
  StaticMethod<void(const char*, int request_code)> requestPermission{this, "requestPermission"};
  StaticMethod<bool()> getManifestEnvironmentVariables{this, "getManifestEnvironmentVariables"};
};

// The library's own commands for sendMessage.
inline constexpr int kHideKeyboardCommand = 3;
inline constexpr int kKeepScreenOnCommand = 5;

// The array types here decide the descriptors, so each buffer method takes just one element type.
struct AudioManagerClass : jni::GlueClass {
  using Open = StaticMethod<jintArray(int rate, int encoding, int channels, int frames, int device_id)>;

  // Frame::load() copies such a result out, and its return value is the array's full length even
  // if fewer elements fitted.
  StaticMethod<jintArray()> getAudioOutputDevices{this, "getAudioOutputDevices"};
  StaticMethod<jintArray()> getAudioInputDevices{this, "getAudioInputDevices"};
  Open audioOpen{this, "audioOpen"};
  Open captureOpen{this, "captureOpen"};
  // With a void result, a failure can be seen only through a Frame that the caller passes in.
  StaticMethod<void(jbyteArray)> audioWriteByteBuffer{this, "audioWriteByteBuffer"};
  StaticMethod<void(jshortArray)> audioWriteShortBuffer{this, "audioWriteShortBuffer"};
  StaticMethod<void(jfloatArray)> audioWriteFloatBuffer{this, "audioWriteFloatBuffer"};
  // A result of 0 may be a failed call; only the frame or resultOr() tells the two apart.
  StaticMethod<int(jbyteArray, bool blocking)> captureReadByteBuffer{this, "captureReadByteBuffer"};
  StaticMethod<int(jshortArray, bool blocking)> captureReadShortBuffer{this, "captureReadShortBuffer"};
  StaticMethod<int(jfloatArray, bool blocking)> captureReadFloatBuffer{this, "captureReadFloatBuffer"};
  StaticMethod<void()> audioClose{this, "audioClose"};
  StaticMethod<void()> captureClose{this, "captureClose"};
  StaticMethod<void(bool capture, int device_id)> audioSetThreadPriority{this, "audioSetThreadPriority"};
};

// Arguments are converted to the declared types before the call, so hapticRun has the descriptor
// "(IFI)V".
struct ControllerManagerClass : jni::GlueClass {
  StaticMethod<void()> pollInputDevices{this, "pollInputDevices"};
  StaticMethod<void()> pollHapticDevices{this, "pollHapticDevices"};
  StaticMethod<void(int device_id, float intensity, int milliseconds)> hapticRun{this, "hapticRun"};
  StaticMethod<void(int device_id)> hapticStop{this, "hapticStop"};
};

// Constant initialization means these objects exist before any dynamic initializer runs. Until
// bind() has stored a class and method ids, a call fails its frame and returns false, 0 or null.
extern constinit ActivityClass activity;
extern constinit AudioManagerClass audio_manager;
extern constinit ControllerManagerClass controller_manager;

// The activity. When there is a VM but no activity, the frame fails with a text that says so.
Context requireContext(jni::Frame& frame);

}  // namespace kiv::android
