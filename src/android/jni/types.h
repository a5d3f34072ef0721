// How C++ types map to Java's: their descriptors, and the JNI functions that handle each.
#pragma once

#include <jni.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace kiv::jni {

// A text that can be a template argument and be joined at compile time.
template <size_t kSize>
struct Text {
  constexpr Text() = default;
  constexpr Text(const char (&literal)[kSize]) { std::copy_n(literal, kSize, chars); }

  template <size_t kOtherSize>
  constexpr auto operator+(const Text<kOtherSize>& other) const {
    Text<kSize + kOtherSize - 1> joined;
    std::copy_n(other.chars, kOtherSize, std::copy_n(chars, kSize - 1, joined.chars));
    return joined;
  }

  char chars[kSize] = {};
};

template <Text kPath>
struct Instance : _jobject {
  static constexpr const char* kClassPath = kPath.chars;
};
template <Text kPath>
struct Instances : _jobjectArray {};

// References that know their class, as jstring does: `using Intent = Object<"android/content/Intent">;`
template <Text kPath>
using Object = Instance<kPath>*;
template <Text kPath>
using ObjectArray = Instances<kPath>*;

template <Text kText, auto kInstanceCall, auto kStaticCall, auto kFieldGetter = nullptr>
struct Mapping {
  static constexpr auto kDescriptor = kText;
  static constexpr auto kCall = kInstanceCall;
  static constexpr auto kCallStatic = kStaticCall;
  static constexpr auto kGetField = kFieldGetter;
};

template <Text kText>
using Reference = Mapping<kText, &JNIEnv::CallObjectMethodA, &JNIEnv::CallStaticObjectMethodA>;

template <class T>
struct Type;

// clang-format off
template <> struct Type<void> : Mapping<"V", &JNIEnv::CallVoidMethodA, &JNIEnv::CallStaticVoidMethodA> {};
template <> struct Type<jboolean> : Mapping<"Z", &JNIEnv::CallBooleanMethodA, &JNIEnv::CallStaticBooleanMethodA> {};
template <> struct Type<bool> : Type<jboolean> {};
template <> struct Type<jchar> : Mapping<"C", &JNIEnv::CallCharMethodA, &JNIEnv::CallStaticCharMethodA> {};
template <> struct Type<jint>
    : Mapping<"I", &JNIEnv::CallIntMethodA, &JNIEnv::CallStaticIntMethodA, &JNIEnv::GetIntField> {};
template <> struct Type<jfloat>
    : Mapping<"F", &JNIEnv::CallFloatMethodA, &JNIEnv::CallStaticFloatMethodA, &JNIEnv::GetFloatField> {};
template <> struct Type<jbyteArray> : Reference<"[B"> {};
template <> struct Type<jshortArray> : Reference<"[S"> {};
template <> struct Type<jintArray> : Reference<"[I"> {};
template <> struct Type<jfloatArray> : Reference<"[F"> {};
template <> struct Type<jobject> : Reference<"Ljava/lang/Object;"> {};
template <> struct Type<jstring> : Reference<"Ljava/lang/String;"> {};
template <> struct Type<const char*> : Type<jstring> {};  // As an argument only: UTF-8, made into a string for the call.
template <Text kPath> struct Type<Instance<kPath>*> : Reference<Text("L") + kPath + Text(";")> {};
template <Text kPath> struct Type<Instances<kPath>*> : Reference<Text("[L") + kPath + Text(";")> {};
// clang-format on

template <class Result, class... Arguments>
inline constexpr auto kSignature =
    (Text("(") + ... + Type<Arguments>::kDescriptor) + Text(")") + Type<Result>::kDescriptor;

// Whether the calling thread is inside a native method that Java called (see Entry): a Java thread that the library
// must not keep waiting for what only Java's next call would bring.
bool isInsideNative();

class [[nodiscard]] InsideNative {
 public:
  InsideNative();
  InsideNative(const InsideNative&) = delete;
  ~InsideNative();
};

template <auto kFunction>
struct Entry;

// What Java calls in place of a native method: the method itself, with the thread marked as inside it.
template <class Result, class Receiver, class... Arguments, Result (*kFunction)(JNIEnv*, Receiver, Arguments...)>
struct Entry<kFunction> {
  static Result call(JNIEnv* env, Receiver receiver, Arguments... arguments) {
    const InsideNative inside;
    return kFunction(env, receiver, arguments...);
  }
};

// The table row of a native method. Registration never checks a descriptor against the function; deriving it does.
template <class Result, class Receiver, class... Arguments>
JNINativeMethod nativeMethod(const char* name, Result (*function)(JNIEnv*, Receiver, Arguments...)) {
  return {const_cast<char*>(name), const_cast<char*>(kSignature<Result, Arguments...>.chars),
          reinterpret_cast<void*>(function)};
}

// The same for a method whose thread is marked as inside it while it runs.
template <auto kFunction>
JNINativeMethod markedNativeMethod(const char* name) {
  return nativeMethod(name, &Entry<kFunction>::call);
}

}  // namespace kiv::jni
