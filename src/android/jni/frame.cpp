/*
 * Runs JNI calls inside a pushed local reference frame and folds every failure into one state. The
 * constructor obtains the environment and pushes; the helpers test the state before they touch JNI
 * and call check() after what may throw; the destructor pops. The state never returns to sound,
 * and env_ is set only while there is a pushed frame to pop.
 */
#include "android/jni/frame.h"

#include <algorithm>
#include <utility>

#include "android/jni/environment.h"
#include "android/jni/strings.h"

namespace kiv::jni {
namespace {

constexpr jint kFrameCapacity = 16;

bool Android_JNI_PushLocalFrame(JNIEnv* env) {
  // A failed push leaves an OutOfMemoryError pending, and most JNI functions must not be called
  // until it is cleared.
  if (env->PushLocalFrame(kFrameCapacity) == 0) return true;
  env->ExceptionClear();
  fail("Failed to allocate enough JVM local references");
  return false;
}

// The answer of a getter, or null when that fails too.
String textFrom(JNIEnv* env, jobject object, const char* getter) {
  jclass type = env->GetObjectClass(object);
  jmethodID method = env->GetMethodID(type, getter, kSignature<jstring>.chars);
  // A failed lookup gives a null id, which must not reach CallObjectMethod.
  jobject answer = method ? env->CallObjectMethod(object, method) : nullptr;
  return discardException(env) ? String() : toUtf8(env, static_cast<jstring>(answer));
}

// The exception is cleared first because the getters below are JNI calls themselves. They run in a
// frame of their own, and the texts are C++ copies that outlive its pop. An IllegalStateException
// with the message "closed" becomes "java.lang.IllegalStateException: closed"; without a message
// only the class name is left.
void reportException(JNIEnv* env) {
  jthrowable exception = env->ExceptionOccurred();
  env->ExceptionClear();
  if (!Android_JNI_PushLocalFrame(env)) return;
  const String name = textFrom(env, env->GetObjectClass(exception), "getName");
  const String message = textFrom(env, exception, "getMessage");
  env->PopLocalFrame(nullptr);
  if (!name) {
    outOfMemory();
  } else if (message) {
    fail("%s: %s", name.get(), message.get());
  } else {
    fail("%s", name.get());
  }
}

}  // namespace

bool discardException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

Frame::Frame() {
  // Asking hasVm() first keeps a process without Java from logging an attach error for each frame.
  JNIEnv* env = hasVm() ? Android_JNI_GetEnv() : nullptr;
  if (!env) return;
  state_ = Android_JNI_PushLocalFrame(env) ? State::kSound : State::kFailedWithText;
  if (*this) env_ = env;
}

Frame::~Frame() { popKeeping(nullptr); }

jobject Frame::popKeeping(jobject object) {
  abandon();
  // Emptying env_ makes the destructor's later call do nothing, so the frame is popped once. A
  // failed frame is popped too, since this depends on env_ and not on the state.
  return env_ ? std::exchange(env_, nullptr)->PopLocalFrame(object) : nullptr;
}

bool Frame::check() {
  if (env_ && env_->ExceptionCheck()) {
    reportException(env_);
    state_ = State::kFailedWithText;
  }
  return state_ == State::kSound;
}

void Frame::abandon() {
  if (*this) state_ = State::kFailed;
}

Failure Frame::fail(const char* text) {
  // After abandon() a text can still be set, but after fail("a") a fail("b") changes nothing.
  if (std::exchange(state_, State::kFailedWithText) != State::kFailedWithText) kiv::fail("%s", text);
  return failed();
}

Failure Frame::fail(KIV_ErrorCode code) {
  if (std::exchange(state_, State::kFailedWithText) != State::kFailedWithText) KIV_Error(code);
  return failed();
}

// JNI's allocators return null with an exception pending; that is replaced by the library's
// out-of-memory error.
template <class T>
T Frame::requireMemory(T made) {
  if (!made) {
    discardException(env_);
    fail(KIV_ERRORCODE_OUT_OF_MEMORY);
  }
  return made;
}

// A null text gives null without failing the frame, so optional texts can be passed straight
// through.
jstring Frame::string(const char* utf8) { return *this && utf8 ? requireMemory(toJava(env_, utf8)) : nullptr; }

String Frame::utf8(jstring string) { return *this && string ? requireMemory(toUtf8(env_, string)) : String(); }

jintArray Frame::newIntArray(jsize length) { return *this ? requireMemory(env_->NewIntArray(length)) : nullptr; }

ObjectArray<"java/lang/String"> Frame::newStringArray(jsize length) {
  jclass type = findClass("java/lang/String");
  if (!*this) return nullptr;
  return static_cast<ObjectArray<"java/lang/String">>(requireMemory(env_->NewObjectArray(length, type, nullptr)));
}

void Frame::store(jintArray array, jsize index, std::span<const jint> values) {
  if (!*this) return;
  env_->SetIntArrayRegion(array, index, static_cast<jsize>(values.size()), values.data());
  check();
}

void Frame::store(jobjectArray array, jsize index, const char* utf8) {
  jstring element = string(utf8);
  // For a null text the slot keeps the null that newStringArray() filled it with.
  if (!element) return;
  env_->SetObjectArrayElement(array, index, element);
  check();
  // Released at once so that filling a long array doesn't pile up local references.
  env_->DeleteLocalRef(element);
}

size_t Frame::load(jintArray array, std::span<jint> values) {
  if (!*this || !array) return 0;
  const auto length = static_cast<size_t>(env_->GetArrayLength(array));
  // With an array of 5 and room for 3, this copies 3 and returns 5, which tells the caller that
  // something was cut.
  env_->GetIntArrayRegion(array, 0, static_cast<jsize>(std::min(length, values.size())), values.data());
  return length;
}

jclass Frame::classOf(jobject object) {
  if (!object) abandon();
  return *this ? env_->GetObjectClass(object) : nullptr;
}

jclass Frame::findClass(const char* path) {
  jclass type = *this ? env_->FindClass(path) : nullptr;
  return check() ? type : nullptr;
}

jmethodID Frame::findMethod(jobject object, const char* name, const char* signature) {
  jclass type = classOf(object);
  jmethodID method = lookUp(&JNIEnv::GetMethodID, type, name, signature);
  if (type) env_->DeleteLocalRef(type);
  return method;
}

}  // namespace kiv::jni
