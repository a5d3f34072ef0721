// Texts on their way to and from Java. JNI's own "UTF" functions speak a variant that breaks characters above U+FFFF.
#pragma once

#include <jni.h>

#include "base/support/string.h"

namespace kiv::jni {

// Standard UTF-8, with U+FFFD for a lone surrogate. Null for null, and when memory has run out.
String toUtf8(JNIEnv* env, jstring string);

// A new local reference, with U+FFFD for a bad sequence. Null for null, and when memory has run out; Java's own lack
// of memory leaves an exception pending.
jstring toJava(JNIEnv* env, const char* utf8);

}  // namespace kiv::jni
