/* From a Java surface to its native window. */
#pragma once

#include <android/native_window.h>
#include <jni.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Acquires a reference for the caller. NULL for a destroyed surface. */
ANativeWindow* ANativeWindow_fromSurface(JNIEnv* env, jobject surface);

#ifdef __cplusplus
}
#endif
