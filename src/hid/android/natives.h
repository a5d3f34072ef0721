// The native methods of HIDDeviceManager. They are in no table: Java finds them by their symbols.
#pragma once

#include <jni.h>

#include "KIV_types.h"
#include "android/glue_package.h"

extern "C" {

// Comes before the rest: without a registered object start fails and none of its methods can be
// called.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceRegisterCallback)(JNIEnv*, jobject manager);
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceReleaseCallback)(JNIEnv*, jobject manager);
// Any of the strings may be null, and then counts as empty.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceConnected)(JNIEnv*, jobject, jint device_id, jstring identifier,
                                                              jint vendor_id, jint product_id, jstring serial,
                                                              jint release, jstring manufacturer, jstring product,
                                                              jint interface_number, jint interface_class,
                                                              jint interface_subclass, jint interface_protocol);
// Ends the waits on the device, which cannot be opened again; a reconnect needs a new
// HIDDeviceConnected.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceDisconnected)(JNIEnv*, jobject, jint device_id);
// Has to arrive before openDevice returns, or BOpen does not wait for the user.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceOpenPending)(JNIEnv*, jobject, jint device_id);
// Ignored unless HIDDeviceOpenPending came first.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceOpenResult)(JNIEnv*, jobject, jint device_id, jboolean opened);
// Of the unread reports only the latest 16 are kept.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceInputReport)(JNIEnv*, jobject, jint device_id, jbyteArray report);
// Taken only while a feature request waits for it.
KIV_API void KIV_NATIVE(HIDDeviceManager, HIDDeviceFeatureReport)(JNIEnv*, jobject, jint device_id, jbyteArray report);

}  // extern "C"
