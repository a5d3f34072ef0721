// The native half of android.util.Log.
#include <android/log.h>

#include "java_objects.h"

// Both temporary strings last until the write returns, and so through the listener's call.
extern "C" jint Java_android_util_Log_println(JNIEnv* env, jclass, jint priority, jstring tag, jstring text) {
  return __android_log_write(priority, kiv::host::textOf(env, tag).c_str(), kiv::host::textOf(env, text).c_str());
}
