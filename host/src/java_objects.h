// What the native halves of the android.* classes share.
#pragma once

#include <jni.h>

#include <string>

namespace kiv::host {

// The native object whose address a Java object keeps in its field `nativeObject`.
template <class T>
T* nativeObjectOf(JNIEnv* env, jobject object) {
  jclass type = env->GetObjectClass(object);
  const jlong address = env->GetLongField(object, env->GetFieldID(type, "nativeObject", "J"));
  env->DeleteLocalRef(type);
  return reinterpret_cast<T*>(address);
}

inline std::string textOf(JNIEnv* env, jstring string) {
  const char* characters = env->GetStringUTFChars(string, nullptr);
  std::string text = characters;
  env->ReleaseStringUTFChars(string, characters);
  return text;
}

}  // namespace kiv::host
