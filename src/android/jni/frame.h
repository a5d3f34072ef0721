// A run of calls into Java.
#pragma once

#include <jni.h>

#include <span>
#include <type_traits>

#include "android/jni/types.h"
#include "base/support/failure.h"
#include "base/support/string.h"

namespace kiv::jni {

// Clears a pending exception. Returns whether there was one.
bool discardException(JNIEnv* env);

// Owns the local references that are made while it lives. Its first failure sticks: every later call is skipped and
// gives 0 or null, so a chain of calls needs one test, at its end. An exception is cleared and becomes the error text.
// Without a VM a frame has failed from the start, with no text.
class Frame {
 public:
  Frame();
  Frame(const Frame&) = delete;
  ~Frame();

  explicit operator bool() const { return state_ == State::kSound; }

  // For what the frame has no function for; follow a call that can throw with check().
  JNIEnv* env() const { return env_; }

  // Takes a pending exception as the frame's failure. Returns whether the frame is still sound.
  bool check();

  // Fails the frame without a text.
  void abandon();

  // Fail the frame, with this text unless a failure has set one already.
  Failure fail(const char* text);
  Failure fail(KIV_ErrorCode code);

  // Passes a reference on, and fails with the text if it is null.
  template <class T>
  T* require(T* reference, const char* text) {
    if (!reference) fail(text);
    return reference;
  }

  // Calls a method that is looked up by its name and the types given. A null object fails the frame.
  template <class Result, class... Arguments>
  Result call(jobject object, const char* name, Arguments... arguments) {
    return call<Result>(object, findMethod(object, name, kSignature<Result, Arguments...>.chars), arguments...);
  }

  template <class Result, class... Arguments>
  Result call(jobject object, jmethodID method, Arguments... arguments) {
    return invoke<Result>(Type<Result>::kCall, object, method, arguments...);
  }

  // On Android a thread that was attached finds only the system's classes by their path.
  template <class Result, class... Arguments>
  Result callStatic(const char* path, const char* name, Arguments... arguments) {
    jclass type = findClass(path);
    const char* signature = kSignature<Result, Arguments...>.chars;
    return callStatic<Result>(type, lookUp(&JNIEnv::GetStaticMethodID, type, name, signature), arguments...);
  }

  template <class Result, class... Arguments>
  Result callStatic(jclass type, jmethodID method, Arguments... arguments) {
    return invoke<Result>(Type<Result>::kCallStatic, type, method, arguments...);
  }

  template <class T, class... Arguments>
  T construct(Arguments... arguments) {
    jclass type = findClass(std::remove_pointer_t<T>::kClassPath);
    jmethodID constructor = lookUp(&JNIEnv::GetMethodID, type, "<init>", kSignature<void, Arguments...>.chars);
    return invoke<T>(&JNIEnv::NewObjectA, type, constructor, arguments...);
  }

  template <class T>
  T field(jobject object, const char* name) {
    jfieldID id = lookUp(&JNIEnv::GetFieldID, classOf(object), name, Type<T>::kDescriptor.chars);
    return id ? (env_->*Type<T>::kGetField)(object, id) : T();
  }

  // Both give null for null.
  jstring string(const char* utf8);
  String utf8(jstring string);

  jintArray newIntArray(jsize length);
  ObjectArray<"java/lang/String"> newStringArray(jsize length);
  void store(jintArray array, jsize index, std::span<const jint> values);
  void store(jobjectArray array, jsize index, const char* utf8);

  // Copies as many elements as fit, and returns how many the array has. A null array is empty.
  size_t load(jintArray array, std::span<jint> values);

  // Ends the frame early, and returns a reference to the object that outlives it.
  jobject popKeeping(jobject object);

 private:
  enum class State { kSound, kFailed, kFailedWithText };

  template <class Result, class Function, class Target, class... Arguments>
  Result invoke(Function function, Target target, jmethodID method, Arguments... arguments) {
    if (!target || !method) abandon();
    const jvalue values[] = {toValue(arguments)..., {}};
    if (!*this) return Result();
    if constexpr (std::is_void_v<Result>) {
      (env_->*function)(target, method, values);
      check();
    } else {
      const auto result = (env_->*function)(target, method, values);
      return check() ? static_cast<Result>(result) : Result();
    }
  }

  template <class Id>
  Id lookUp(Id (JNIEnv::*find)(jclass, const char*, const char*), jclass type, const char* name,
            const char* signature) {
    if (!*this) return nullptr;
    Id id = (env_->*find)(type, name, signature);
    return check() ? id : nullptr;
  }

  static jvalue toValue(bool value) { return {.z = value}; }
  static jvalue toValue(jint value) { return {.i = value}; }
  static jvalue toValue(jfloat value) { return {.f = value}; }
  static jvalue toValue(jobject value) { return {.l = value}; }
  jvalue toValue(const char* utf8) { return {.l = string(utf8)}; }

  jclass classOf(jobject object);
  jclass findClass(const char* path);
  jmethodID findMethod(jobject object, const char* name, const char* signature);
  template <class T>
  T requireMemory(T made);

  JNIEnv* env_ = nullptr;  // Set while the frame is pushed.
  State state_ = State::kFailed;
};

}  // namespace kiv::jni
