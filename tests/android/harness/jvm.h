// The tests' Java VM, and calls into it that owe nothing to the library's own bridge.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "android/jni/types.h"

namespace kiv::test {

bool startJvm(const std::string& storage);

// What the VM has printed since the last call. It prints nothing but warnings.
std::string takeJvmOutput();

// The calling thread's environment. The thread is attached until it ends.
JNIEnv* javaEnv();

// The number of global and local JNI references of all threads.
int countJniReferences();

// Whether that number comes down to `count` or below. Threads of the VM and of the library hold local references in
// the middle of their calls, so one count may lie above the lasting number: the baseline of a test as well as its end.
[[nodiscard]] bool jniReferencesComeDownTo(int count);

// "Task" is a class of the host, "KIVActivity" and "TestActivity" are in the glue's package; others need their path.
jclass findJavaClass(std::string_view name);

namespace detail {

// One static call, with a local frame of its own. An exception fails the test.
class JavaCall {
 public:
  JavaCall(std::string_view name, const char* signature);
  ~JavaCall();

  static jvalue toValue(bool value) { return {.z = value}; }
  static jvalue toValue(jint value) { return {.i = value}; }
  static jvalue toValue(jfloat value) { return {.f = value}; }
  static jvalue toValue(jobject value) { return {.l = value}; }
  jvalue toValue(const char* utf8) const;
  std::string textOf(jobject string) const;

  JNIEnv* const env = javaEnv();
  jclass type;
  jmethodID method;

 private:
  std::string_view name_;
};

}  // namespace detail

// Calls a static method, from any thread: `java<int>("Task.pixel", x, y)`. Its signature follows from the types. Texts
// are `const char*` as arguments and std::string as the result, in which null is empty.
template <class Result = void, class... Arguments>
Result java(std::string_view name, Arguments... arguments) {
  constexpr bool kText = std::is_same_v<Result, std::string>;
  using JavaResult = std::conditional_t<kText, jstring, Result>;
  const detail::JavaCall call(name, jni::kSignature<JavaResult, Arguments...>.chars);
  if (!call.method) return Result();
  const jvalue values[] = {call.toValue(arguments)..., {}};
  const auto invoke = [&] { return (call.env->*jni::Type<JavaResult>::kCallStatic)(call.type, call.method, values); };
  if constexpr (kText) {
    return call.textOf(invoke());
  } else {
    return static_cast<Result>(invoke());
  }
}

}  // namespace kiv::test
