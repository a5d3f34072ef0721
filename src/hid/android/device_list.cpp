/*
 * Holds a reference to each listed device. The look-ups share findFirst, which hands out a further
 * reference, so callers can work on the device after the list lock is gone, even if removeDevice
 * takes it off meanwhile. describeDevices instead gives out copies that have no tie to the list.
 */
#include "hid/android/device_list.h"

#include <cstdio>
#include <cstring>

#include "KIV_string.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/vector.h"

namespace kiv::hid {
namespace {

struct DeviceList {
  Mutex lock;
  Vector<DeviceRef> devices;
};

constinit DeviceList& list = immortal<DeviceList>();

template <class Predicate>
DeviceRef findFirst(Predicate matches) {
  const ScopedLock lock(list.lock);
  const DeviceRef* found = list.devices.find(matches);
  // Copied while the lock is held, since removeDevice could otherwise erase the entry under found.
  return found ? *found : DeviceRef();
}

auto hasId(int device_id) {
  return [=](const DeviceRef& device) { return device->GetId() == device_id; };
}

bool names(const char* text, uint16_t vendor_id, uint16_t product_id) {
  // Four hex digits hold any 16-bit id, so the sample text with its terminator is the exact size,
  // 14.
  char pair[sizeof "0x0000/0x0000"];
  std::snprintf(pair, sizeof pair, "0x%.4x/0x%.4x", vendor_id, product_id);
  return KIV_strcasestr(text, pair) != nullptr;
}

bool isIgnored(const hid_device_info& info, const char* ignored) {
  // A product of 0 stands for the whole vendor: 0x28de/0x0000 in the hint hides each device of
  // 0x28de.
  return ignored && (names(ignored, info.vendor_id, 0) || names(ignored, info.vendor_id, info.product_id));
}

}  // namespace

void addDevice(int device_id, InfoList info) {
  const DeviceRef device(make<CHIDDevice>(device_id, std::move(info)).release());
  const ScopedLock lock(list.lock);
  if (device) static_cast<void>(list.devices.push(device));
}

DeviceRef removeDevice(int device_id) {
  const ScopedLock lock(list.lock);
  const DeviceRef* found = list.devices.find(hasId(device_id));
  if (!found) return {};
  // Taken before the erase, which drops the list's own reference and could destroy the device.
  DeviceRef device = *found;
  list.devices.erase(found);
  if (list.devices.empty()) list.devices.reset();
  return device;
}

DeviceRef FindDevice(int device_id) { return findFirst(hasId(device_id)); }

DeviceRef findDeviceAt(const char* path) {
  return findFirst([=](const DeviceRef& device) { return std::strcmp(device->GetInfo().path, path) == 0; });
}

DeviceRef findOwnerOf(const hid_device_handle* handle) {
  return findFirst([=](const DeviceRef& device) { return device->GetHandle() == handle; });
}

InfoList describeDevices(uint16_t vendor_id, uint16_t product_id) {
  const HintValue ignored("KIV_HIDAPI_IGNORE_DEVICES");
  const ScopedLock lock(list.lock);
  InfoList result;
  for (const DeviceRef& device : list.devices) {
    const hid_device_info& info = device->GetInfo();
    if (isIgnored(info, ignored.get())) continue;
    if ((vendor_id != 0 && vendor_id != info.vendor_id) || (product_id != 0 && product_id != info.product_id)) continue;
    InfoList copy = copyInfo(info);
    if (!copy) return outOfMemory();
    // Each copy goes in front, which turns oldest first into newest first.
    copy->next = result.release();
    result = std::move(copy);
  }
  return result;
}

}  // namespace kiv::hid
