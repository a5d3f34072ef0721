// The Java object that does the transport's USB work. It calls the natives from inside any of its methods.
#pragma once

#include <jni.h>

#include "base/support/bytes.h"

namespace kiv::hid::manager {

// Takes the place of any object before it.
void registerObject(JNIEnv* env, jobject object);

// Does nothing unless it is the registered one.
void releaseObject(JNIEnv* env, jobject object);

// Has the object list its devices, once. False when there is none to ask.
bool start();

// With no object or no such method the result is -1 or false, and so it is after an exception, which is logged.
int openDevice(int device_id);  // Otherwise Java's answer, as 1 or 0.
int sendOutputReport(int device_id, ByteView report);
int sendFeatureReport(int device_id, ByteView report);
bool getFeatureReport(int device_id, ByteView request);
void closeDevice(int device_id);

}  // namespace kiv::hid::manager
