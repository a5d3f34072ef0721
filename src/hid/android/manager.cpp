/*
 * Passes calls to the registered Java object and turns their outcomes, exceptions included, into
 * plain numbers or bools. registerObject looks up the method ids and swaps them in together with
 * the object. The operations build a Call, which takes the object and one id under state.lock and
 * then runs Java without it, so Java can re-enter the natives, even to release the object. start
 * asks an object for its devices, and releaseObject clears the mark that this was done.
 */
#include "hid/android/manager.h"

#include <android/log.h>

#include <atomic>
#include <utility>

#include "KIV_android.h"
#include "KIV_hints.h"
#include "android/jni/environment.h"
#include "android/jni/frame.h"
#include "android/permissions.h"
#include "base/support/lock.h"

#define LOG_ERROR(...) __android_log_print(ANDROID_LOG_ERROR, "hidapi", __VA_ARGS__)

namespace kiv::hid::manager {
namespace {

constexpr int kFirstSupportedSdk = 18;
constexpr int kFirstSdkWithBluetoothPermission = 31;
constexpr const char* kDeviceClass = "CHIDDevice";

struct Registration {
  jobject object = nullptr;  // A global reference, which keeps the class and with it the method ids valid.
  jmethodID initialize = nullptr;
  jmethodID open_device = nullptr;
  jmethodID send_output_report = nullptr;
  jmethodID send_feature_report = nullptr;
  jmethodID get_feature_report = nullptr;
  jmethodID close_device = nullptr;
};

using Method = jmethodID Registration::*;

// The lock guards registration alone; initialised is atomic because start reads it without the
// lock.
struct State {
  Mutex lock;
  Registration registration;
  std::atomic<bool> initialised = false;
};

constinit State state;

// The template arguments spell the Java signature: jint, jint, jbyteArray mean (I[B)I. A missing
// method leaves its id null, and calls of it then give -1 while the others still work.
template <class Result, class... Arguments>
jmethodID lookUp(JNIEnv* env, jclass type, const char* name) {
  jmethodID method = env->GetMethodID(type, name, jni::kSignature<Result, Arguments...>.chars);
  if (jni::discardException(env)) LOG_ERROR("HIDDeviceRegisterCallback: callback class missing %s", name);
  return method;
}

// Returns whether there was an exception. The class name may be null.
bool CheckJNIExceptionAndLog(JNIEnv* env, const char* class_name, const char* method_name) {
  if (!env->ExceptionCheck()) return false;
  jthrowable exception = env->ExceptionOccurred();
  // JNI allows hardly any calls while an exception is pending, so it is cleared before getMessage
  // runs.
  env->ExceptionClear();
  jni::Frame frame;
  const String message = frame.utf8(frame.call<jstring>(exception, "getMessage"));
  LOG_ERROR("%s%s%s threw an exception: %s", class_name ? class_name : "", class_name ? "::" : "", method_name,
            message.c_str());
  return true;
}

// One call of a method. It has a reference of its own to the object, which another thread may release meanwhile.
class Call {
 public:
  Call(Method method, const char* class_name, const char* caller) : class_name_(class_name), caller_(caller) {
    const ScopedLock lock(state.lock);
    if (!frame_ || !state.registration.object) return;
    // Under the lock, releaseObject cannot delete the global reference between the test and this
    // copy. The local one also keeps the class loaded, and so method_ valid.
    object_ = frame_.env()->NewLocalRef(state.registration.object);
    method_ = state.registration.*method;
  }

  bool hasObject() const { return object_ != nullptr; }

  // `function` is the member of JNIEnv for the method's result. -1 when the call could not be made, or threw.
  template <class Result, class... Arguments>
  int make(Result (JNIEnv::*function)(jobject, jmethodID, ...), Arguments... arguments) {
    if (!object_ || !method_) return -1;
    int result = 0;
    if constexpr (std::is_void_v<Result>) {
      (frame_.env()->*function)(object_, method_, arguments...);
    } else {
      result = (frame_.env()->*function)(object_, method_, arguments...);
    }
    return threw() ? -1 : result;
  }

  template <class Result>
  int makeWithReport(Result (JNIEnv::*function)(jobject, jmethodID, ...), int device_id, ByteView report) {
    // Java arrays count in jsize, a signed 32-bit number, so 2,147,483,648 bytes or more are
    // refused rather than wrapped.
    if (!object_ || !std::in_range<jsize>(report.size())) return -1;
    const auto size = static_cast<jsize>(report.size());
    jbyteArray array = frame_.env()->NewByteArray(size);
    // NewByteArray throws when memory is short, and then there is no array to fill.
    if (threw()) return -1;
    frame_.env()->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(report.data()));
    return make(function, device_id, array);
  }

 private:
  bool threw() const { return CheckJNIExceptionAndLog(frame_.env(), class_name_, caller_); }

  jni::Frame frame_;
  const char* class_name_;
  const char* caller_;
  jobject object_ = nullptr;
  jmethodID method_ = nullptr;
};

// May wait for the user.
bool isBluetoothAllowed() {
  // The hint comes first, so the user is not asked for a permission while it is off.
  if (!KIV_GetHintBoolean("KIV_JOYSTICK_HIDAPI_STEAM", KIV_FALSE)) return false;
  return KIV_GetAndroidSDKVersion() < kFirstSdkWithBluetoothPermission ||
         Android_JNI_RequestPermission("android.permission.BLUETOOTH_CONNECT");
}

}  // namespace

void registerObject(JNIEnv* env, jobject object) {
  if (JavaVM* vm = nullptr; env->GetJavaVM(&vm) == JNI_OK) jni::setVm(vm);
  jclass type = env->GetObjectClass(object);
  // All ids are found before the lock is taken; under it the complete set replaces the old one in
  // one step.
  const Registration fresh = {env->NewGlobalRef(object),
                              lookUp<bool, bool, bool>(env, type, "initialize"),
                              lookUp<bool, jint>(env, type, "openDevice"),
                              lookUp<jint, jint, jbyteArray>(env, type, "sendOutputReport"),
                              lookUp<jint, jint, jbyteArray>(env, type, "sendFeatureReport"),
                              lookUp<bool, jint, jbyteArray>(env, type, "getFeatureReport"),
                              lookUp<void, jint>(env, type, "closeDevice")};
  env->DeleteLocalRef(type);
  const ScopedLock lock(state.lock);
  if (jobject previous = std::exchange(state.registration, fresh).object) env->DeleteGlobalRef(previous);
}

void releaseObject(JNIEnv* env, jobject object) {
  const ScopedLock lock(state.lock);
  // Two references to one object can differ in value, so JNI has to compare them. A late release
  // of an object that was replaced ends here.
  if (!env->IsSameObject(object, state.registration.object)) return;
  env->DeleteGlobalRef(std::exchange(state.registration, {}).object);
  // Lets start ask the next object that registers.
  state.initialised = false;
}

bool start() {
  if (state.initialised) return true;
  // Older systems count as started, though Java is not asked there.
  if (KIV_GetAndroidSDKVersion() >= kFirstSupportedSdk) {
    Call initialize(&Registration::initialize, nullptr, "hid_init");
    // initialised stays false, so a call after registration can try again.
    if (!initialize.hasObject()) return false;
    initialize.make(&JNIEnv::CallBooleanMethod, /*usb=*/true, isBluetoothAllowed());
  }
  state.initialised = true;
  return true;
}

int openDevice(int device_id) {
  return Call(&Registration::open_device, kDeviceClass, "BOpen").make(&JNIEnv::CallBooleanMethod, device_id);
}

int sendOutputReport(int device_id, ByteView report) {
  Call call(&Registration::send_output_report, kDeviceClass, "SendOutputReport");
  return call.makeWithReport(&JNIEnv::CallIntMethod, device_id, report);
}

int sendFeatureReport(int device_id, ByteView report) {
  Call call(&Registration::send_feature_report, kDeviceClass, "SendFeatureReport");
  return call.makeWithReport(&JNIEnv::CallIntMethod, device_id, report);
}

bool getFeatureReport(int device_id, ByteView request) {
  Call call(&Registration::get_feature_report, kDeviceClass, "GetFeatureReport");
  // Compared with 0 because -1, the mark of failure, would turn into true as a bool.
  return call.makeWithReport(&JNIEnv::CallBooleanMethod, device_id, request) > 0;
}

void closeDevice(int device_id) {
  Call(&Registration::close_device, kDeviceClass, "Close").make(&JNIEnv::CallVoidMethod, device_id);
}

}  // namespace kiv::hid::manager
