// The bridge's own lines, which go straight to the Android log whatever the library's log priorities are.
#pragma once

#include <android/log.h>

// KIV_ANDROID_LOG(WARN, "format", ...)
#define KIV_ANDROID_LOG(priority, ...) __android_log_print(ANDROID_LOG_##priority, "KIV", __VA_ARGS__)
