/*
 * Turns JNI calls from Java into work on the registered object, the device list and single
 * devices. HIDDeviceConnected builds a record and lists it; the later calls look the device up by
 * id and do nothing for one that is unknown. They hold a DeviceRef while they work, so a
 * disconnect on another thread cannot destroy the device under them. Reports pass through deliver,
 * which lends their bytes to the device just for the call.
 */
#include "hid/android/natives.h"

#include "android/jni/frame.h"
#include "android/jni/strings.h"
#include "hid/android/device_list.h"
#include "hid/android/manager.h"

using namespace kiv::hid;

namespace {

// Empty for null; null without memory. Surrogates stay apart, since stored GUIDs hold checksums of the names so made.
wchar_t* CreateWStringFromJString(JNIEnv* env, jstring string) {
  const jsize length = string ? env->GetStringLength(string) : 0;
  // The extra zeroed element is the terminator, so null and empty strings both give a valid text.
  kiv::Buffer<wchar_t> text = kiv::allocateZeroed<wchar_t>(static_cast<size_t>(length) + 1);
  for (jsize index = 0; text && index < length; ++index) {
    jchar unit = 0;
    env->GetStringRegion(string, index, 1, &unit);
    // One UTF-16 unit fills one wchar_t, which is wider on Android: U+1F3AE comes as D83C DFAE and
    // takes two elements.
    text[index] = unit;
  }
  return text.release();
}

void deliver(JNIEnv* env, int device_id, jbyteArray report, void (CHIDDevice::*process)(const uint8_t*, size_t)) {
  const DeviceRef device = FindDevice(device_id);
  if (!device || !report) return;
  jbyte* bytes = env->GetByteArrayElements(report, nullptr);
  if (kiv::jni::discardException(env) || !bytes) return;
  (device.get()->*process)(reinterpret_cast<const uint8_t*>(bytes), env->GetArrayLength(report));
  // JNI_ABORT frees the elements without copying them back, as they were only read. The device has
  // made its own copy by now.
  env->ReleaseByteArrayElements(report, bytes, JNI_ABORT);
}

}  // namespace

void KIV_NATIVE(HIDDeviceManager, HIDDeviceRegisterCallback)(JNIEnv* env, jobject object) {
  manager::registerObject(env, object);
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceReleaseCallback)(JNIEnv* env, jobject object) {
  manager::releaseObject(env, object);
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceConnected)(JNIEnv* env, jobject, jint device_id, jstring identifier,
                                                      jint vendor_id, jint product_id, jstring serial, jint release,
                                                      jstring manufacturer, jstring product, jint interface_number,
                                                      jint interface_class, jint interface_subclass,
                                                      jint interface_protocol) {
  // Owned from the start, so that the texts already made are freed when another one fails.
  InfoList info(kiv::make<hid_device_info>().release());
  if (!info) return;
  *info = {.path = (identifier ? kiv::jni::toUtf8(env, identifier) : kiv::String::copy("")).release(),
           .vendor_id = static_cast<uint16_t>(vendor_id),
           .product_id = static_cast<uint16_t>(product_id),
           .serial_number = CreateWStringFromJString(env, serial),
           .release_number = static_cast<uint16_t>(release),
           .manufacturer_string = CreateWStringFromJString(env, manufacturer),
           .product_string = CreateWStringFromJString(env, product),
           .interface_number = interface_number,
           .interface_class = interface_class,
           .interface_subclass = interface_subclass,
           .interface_protocol = interface_protocol};
  // A null here means that a text could not be made, as absent strings became empty ones.
  // findDeviceAt relies on the path being set.
  if (info->path && info->serial_number && info->manufacturer_string && info->product_string) {
    addDevice(device_id, std::move(info));
  }
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceDisconnected)(JNIEnv*, jobject, jint device_id) {
  // Off the list first, so nobody new can find it; Close then wakes those who still wait. The list
  // lock is free again by then, which matters because Close calls into Java.
  if (const DeviceRef device = removeDevice(device_id)) device->Close(false);
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceOpenPending)(JNIEnv*, jobject, jint device_id) {
  if (const DeviceRef device = FindDevice(device_id)) device->ProcessOpenPending();
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceOpenResult)(JNIEnv*, jobject, jint device_id, jboolean opened) {
  if (const DeviceRef device = FindDevice(device_id)) device->ProcessOpenResult(opened);
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceInputReport)(JNIEnv* env, jobject, jint device_id, jbyteArray report) {
  deliver(env, device_id, report, &CHIDDevice::ProcessInput);
}

void KIV_NATIVE(HIDDeviceManager, HIDDeviceFeatureReport)(JNIEnv* env, jobject, jint device_id, jbyteArray report) {
  deliver(env, device_id, report, &CHIDDevice::ProcessFeatureReport);
}
