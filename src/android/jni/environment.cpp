/*
 * Gives each thread its JNI environment, attaching the thread to the VM when it has none stored.
 * The environment is kept under a pthread key whose destructor detaches the thread as it ends.
 * setVm() has to come before the first attachment, which otherwise logs an error and yields null.
 * Separately, a per-thread counter records how deep the thread is in native methods that Java
 * called.
 */
#include "android/jni/environment.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>

#include "KIV_android.h"
#include "android/jni/types.h"
#include "android/system_log.h"
#include "base/android_calls.h"

namespace {

constinit std::atomic<JavaVM*> mJavaVM = nullptr;
constinit pthread_key_t mThreadKey{};
constinit pthread_once_t key_once = PTHREAD_ONCE_INIT;
// Written only inside createKey(). pthread_once() returns after that has finished, so a plain bool
// is enough.
constinit bool key_exists = false;
// A count, not a flag, because calls nest: Java to native to Java to native goes 1, 2, then back
// to 1 and 0.
constinit thread_local int natives_entered = 0;

// pthreads runs this only for a non-null value, which is why storing null spares a thread from
// being detached.
void Android_JNI_ThreadDestroyed(void*) {
  if (JavaVM* vm = mJavaVM) vm->DetachCurrentThread();
  Android_JNI_SetEnv(nullptr);
}

void createKey() {
  const int status = pthread_key_create(&mThreadKey, Android_JNI_ThreadDestroyed);
  key_exists = status == 0;
  if (!key_exists) KIV_ANDROID_LOG(ERROR, "Error initializing mThreadKey with pthread_key_create() (err=%d)", status);
}

// Until this has given true, the key's value names a key of somebody else's.
bool ensureKey() {
  const int status = pthread_once(&key_once, createKey);
  if (status != 0) KIV_ANDROID_LOG(ERROR, "Error initializing mThreadKey with pthread_once() (err=%d)", status);
  return key_exists;
}

// Android declares the result as JNIEnv** and the JDK as void**.
template <class Result>
jint callAttach(JavaVM* vm, jint (JavaVM::*attach)(Result**, void*), JNIEnv*& env) {
  Result* result = nullptr;
  const jint status = (vm->*attach)(&result, nullptr);
  env = static_cast<JNIEnv*>(result);
  return status;
}

JNIEnv* attachThread() {
  JavaVM* vm = mJavaVM;
  if (!vm) {
    KIV_ANDROID_LOG(ERROR, "Failed, there is no JavaVM");
    return nullptr;
  }
  JNIEnv* env = nullptr;
  if (const jint status = callAttach(vm, &JavaVM::AttachCurrentThread, env); status < 0) {
    KIV_ANDROID_LOG(ERROR, "Failed to attach current thread (err=%d)", status);
    return nullptr;
  }
  return Android_JNI_SetEnv(env) == 0 ? env : nullptr;
}

}  // namespace

void kiv::jni::setVm(JavaVM* vm) { mJavaVM = vm; }

bool kiv::jni::hasVm() { return mJavaVM != nullptr; }

int Android_JNI_SetEnv(JNIEnv* env) {
  // EINVAL stands in for the missing key, so callers see one kind of error number.
  const int status = ensureKey() ? pthread_setspecific(mThreadKey, env) : EINVAL;
  if (status != 0) KIV_ANDROID_LOG(ERROR, "Failed pthread_setspecific() in Android_JNI_SetEnv() (err=%d)", status);
  return status;
}

JNIEnv* Android_JNI_GetEnv() {
  void* known = ensureKey() ? pthread_getspecific(mThreadKey) : nullptr;
  return known ? static_cast<JNIEnv*>(known) : attachThread();
}

// Gives 1 for success and 0 for failure, the reverse of Android_JNI_SetEnv().
int Android_JNI_SetupThread() { return attachThread() != nullptr; }

void* KIV_AndroidGetJNIEnv() { return Android_JNI_GetEnv(); }

bool kiv::jni::isInsideNative() { return natives_entered > 0; }

kiv::jni::InsideNative::InsideNative() { ++natives_entered; }

kiv::jni::InsideNative::~InsideNative() { --natives_entered; }
