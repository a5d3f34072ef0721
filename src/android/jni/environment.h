// The Java VM, and each thread's JNI environment.
#pragma once

#include <jni.h>

// The calling thread's environment; the thread is attached on first use and detached when it ends. Null on failure.
JNIEnv* Android_JNI_GetEnv();

// Stores the environment of a thread that Java owns. Null keeps the thread from being detached. 0 on success.
int Android_JNI_SetEnv(JNIEnv* env);

namespace kiv::jni {

void setVm(JavaVM* vm);
bool hasVm();

}  // namespace kiv::jni
