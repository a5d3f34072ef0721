// The lists of output and capture devices, and hot-plug.
#include <optional>
#include <utility>

#include "audio/core.h"
#include "events/queue.h"

using kiv::audio::driver;

namespace {

constexpr KIV_AudioHandle kDefaultOutputHandle = 1;
constexpr KIV_AudioHandle kDefaultCaptureHandle = 2;

void announce(KIV_EventType type, uint32_t which, bool iscapture) {
  KIV_Event event = kiv::events::blankEvent(type);
  event.audio_device.which = which;
  event.audio_device.iscapture = iscapture;
  kiv::events::post(event);
}

// Gives the item the number after that of the newest entry of the same name, if there is one.
bool numberDuplicate(KIV_AudioDeviceItem& item, const KIV_AudioDriver::DeviceList& list) {
  for (const KIV_AudioDeviceItem& other : list) {
    if (other.given_name.view() == item.given_name.view()) item.duplicate_number = other.duplicate_number + 1;
  }
  if (item.duplicate_number == 0) return true;
  item.numbered_name = kiv::String::format("%s (%d)", item.given_name.c_str(), item.duplicate_number + 1);
  return static_cast<bool>(item.numbered_name);
}

int addToList(bool iscapture, const char* name, const KIV_AudioSpec* spec, KIV_AudioHandle handle) {
  KIV_AudioDeviceItem item{.handle = handle, .given_name = kiv::String::copy(name)};
  if (spec) item.spec = *spec;
  if (!item.given_name) return kiv::outOfMemory();
  {
    const kiv::ScopedLock lock(driver.list_lock);
    if (!driver.lists_are_live) return -1;
    auto& list = driver.list(iscapture);
    if (numberDuplicate(item, list) && list.push(std::move(item))) return list.count() - 1;
  }
  return kiv::outOfMemory();
}

void markGone(KIV_AudioDriver::DeviceList& list, KIV_AudioHandle handle) {
  KIV_AudioDeviceItem* newest = nullptr;
  for (KIV_AudioDeviceItem& item : list) {
    if (item.handle == handle) newest = &item;
  }
  if (newest) newest->handle = 0;
}

// True for the one call that disables the device. It takes no device lock: that is held for as long as the activity is
// paused, and the platform reports a removal on the very thread that must resume it.
bool disable(KIV_AudioDevice& device) { return !device.shutdown && device.enabled.exchange(false); }

struct Removal {
  KIV_AudioDeviceID id;  // 0 for a device that was not open.
  bool iscapture;
};

// With the list lock held, which keeps an open device from being freed. Nothing when the application knows already.
std::optional<Removal> disableDeviceOpenedBy(KIV_AudioHandle handle, bool iscapture) {
  for (KIV_AudioDevice* device : KIV_AudioOpenDevices) {
    if (!device || device->shutdown || device->handle != handle) continue;  // Another thread is closing it.
    if (!disable(*device)) return std::nullopt;
    return Removal{device->id, device->iscapture};
  }
  return Removal{0, iscapture};
}

// Reports why no entry was found, once the list lock is let go.
using Refusal = kiv::Failure (*)();

// With the list lock held: the entry, or null with the refusal set.
const KIV_AudioDeviceItem* listedItem(int index, bool iscapture, Refusal& refusal) {
  if (!driver.lists_are_live) {
    refusal = kiv::audio::notInitialized;
  } else if (!driver.list(iscapture).hasIndex(index)) {
    refusal = [] { return kiv::invalidParameter("index"); };
  } else {
    return &driver.list(iscapture)[index];
  }
  return nullptr;
}

}  // namespace

namespace kiv::audio {

void openDeviceLists() {
  const ScopedLock lock(driver.list_lock);
  driver.lists_are_live = true;
}

void closeDeviceLists() {
  KIV_AudioDriver::DeviceList lists[2];
  {
    const ScopedLock lock(driver.list_lock);
    driver.lists_are_live = false;
    lists[0].swap(driver.outputs);
    lists[1].swap(driver.captures);
  }
  for (const auto& list : lists) {
    for (const KIV_AudioDeviceItem& item : list) {
      if (item.handle) driver.impl.FreeDeviceHandle(item.handle);
    }
  }
}

void listDefaultDevices() {
  KIV_AudioDeviceArrived(false, defaultDeviceName(false), nullptr, kDefaultOutputHandle);
  if (driver.impl.HasCaptureSupport) {
    KIV_AudioDeviceArrived(true, defaultDeviceName(true), nullptr, kDefaultCaptureHandle);
  }
}

}  // namespace kiv::audio

int KIV_AudioDeviceArrived(bool iscapture, const char* name, const KIV_AudioSpec* spec, KIV_AudioHandle handle) {
  const int index = addToList(iscapture, name, spec, handle);
  if (index >= 0) announce(KIV_AUDIODEVICEADDED, static_cast<uint32_t>(index), iscapture);
  return index;
}

void KIV_AudioOpenedDeviceLost(KIV_AudioDevice* device) {
  if (!disable(*device)) return;
  KIV_Event event = kiv::events::blankEvent(KIV_AUDIODEVICEREMOVED);
  event.audio_device.which = device->id;
  event.audio_device.iscapture = device->iscapture;
  kiv::events::post(event);
}

void KIV_AudioDeviceGone(bool iscapture, KIV_AudioHandle handle) {
  std::optional<Removal> removal;
  void (*free_handle)(KIV_AudioHandle) = nullptr;
  {
    const kiv::ScopedLock lock(driver.list_lock);
    if (!driver.lists_are_live) return;
    markGone(driver.list(iscapture), handle);
    removal = disableDeviceOpenedBy(handle, iscapture);
    free_handle = driver.impl.FreeDeviceHandle;
  }
  if (removal) announce(KIV_AUDIODEVICEREMOVED, removal->id, removal->iscapture);
  free_handle(handle);
}

int KIV_GetNumAudioDevices(int iscapture) {
  const kiv::ScopedLock lock(driver.list_lock);
  if (!driver.lists_are_live) return -1;
  auto& list = driver.list(iscapture);
  list.eraseIf([](const KIV_AudioDeviceItem& item) { return item.handle == 0; });
  return list.count();
}

const char* KIV_GetAudioDeviceName(int index, int iscapture) {
  Refusal refusal = nullptr;
  {
    const kiv::ScopedLock lock(driver.list_lock);
    if (const KIV_AudioDeviceItem* item = listedItem(index, iscapture, refusal)) return item->displayName();
  }
  return refusal();
}

int KIV_GetAudioDeviceSpec(int index, int iscapture, KIV_AudioSpec* spec) {
  if (!spec) return kiv::invalidParameter("spec");
  Refusal refusal = nullptr;
  {
    const kiv::ScopedLock lock(driver.list_lock);
    if (const KIV_AudioDeviceItem* item = listedItem(index, iscapture, refusal)) {
      *spec = item->spec;
      return 0;
    }
  }
  return refusal();
}
