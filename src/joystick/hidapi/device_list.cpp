#include "joystick/hidapi/device_list.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <utility>

#include "KIV_iconv.h"
#include "KIV_log.h"
#include "KIV_timer.h"
#include "base/hints.h"
#include "base/support/immortal.h"
#include "base/support/scope.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/driver_table.h"
#include "joystick/hidapi/rumble.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;

namespace {

constexpr const char* kCombineKey = "KIV_JOYSTICK_HIDAPI_COMBINE_JOY_CONS";

// A device that has just appeared may not be ready to be opened.
constexpr uint32_t kSettleMs = 10;

struct DeviceList {
  kiv::Vector<kiv::Owned<HIDAPI_Device>> devices;
  uint32_t run = 0;  // Counts the stops. A scan that finds it changed has lost its list and must touch nothing.
  bool in_pass = false;
  bool stopping = false;

  // Hint callbacks set these, from any thread.
  std::atomic<uint32_t> change_count = 0;  // The HID layer's count at the last scan, which is never 0.
  std::atomic<bool> keys_changed = false;
  std::atomic<bool> combine_joy_cons = true;
};

constinit DeviceList& list = kiv::immortal<DeviceList>();

// The callbacks of each start have their own userdata, so that a removal left for later cannot take the next start's.
void* registrationOf(uint32_t run) { return reinterpret_cast<void*>(uintptr_t{run} + 1); }

void HIDAPI_DriverHintChanged(void*, const char* name, const char*, const char* value) {
  if (kiv::viewOf(name) == kCombineKey) list.combine_joy_cons = KIV_HintValueToBool(value, true);
  list.keys_changed = true;
  requestScan();
}

kiv::String HIDAPI_ConvertString(const wchar_t* text) {
  if (!text) return {};
  const auto* bytes = reinterpret_cast<const char*>(text);
  const size_t size = (std::wcslen(text) + 1) * sizeof(wchar_t);
  char* converted = KIV_iconv_string("UTF-8", "WCHAR_T", bytes, size);
  return kiv::String::adopt(converted ? converted : KIV_iconv_string("UTF-8", "UCS-4-INTERNAL", bytes, size));
}

kiv::Owned<HIDAPI_Device> makeDevice(const hid_device_info& info) {
  auto device = kiv::make<HIDAPI_Device>();
  if (!device || !device->path.assign(info.path)) return nullptr;
  static_cast<DeviceIds&>(*device) = {info.vendor_id,         info.product_id,      info.release_number,
                                      info.interface_number,  info.interface_class, info.interface_subclass,
                                      info.interface_protocol};
  device->usage_page = info.usage_page;
  device->usage = info.usage;

  // Without one of its texts the device would get another GUID, and so another mapping.
  const auto convert = [](kiv::String& to, const wchar_t* from) {
    to = HIDAPI_ConvertString(from);
    return to || !from;
  };
  if (!convert(device->serial, info.serial_number) || !convert(device->manufacturer_string, info.manufacturer_string) ||
      !convert(device->product_string, info.product_string)) {
    return nullptr;
  }
  if (device->serial.empty()) device->serial.reset();

  const char* manufacturer = device->manufacturer_string.get();
  const char* product = device->product_string.get();
  device->name = kiv::String::adopt(KIV_MakeJoystickName(device->vendor, device->product, manufacturer, product));
  if (!device->name) return nullptr;
  device->guid = KIV_MakeJoystickGUID(kiv::joystick::kBusUsb, device->vendor, device->product, device->version,
                                      manufacturer, product, kiv::joystick::kHidapiSignature, 0);
  device->controller_type = HIDAPI_GuessControllerType(device->name.c_str(), *device);
  return device;
}

void HIDAPI_CleanupDeviceDriver(HIDAPI_Device& device) {
  if (!device.driver) return;
  detachJoysticks(device);
  device.driver->FreeDevice(device);
  device.driver = nullptr;
  {
    const kiv::ScopedLock lock(device.mutex);
    device.handle.reset();
  }
  // What is still queued is no longer written, but its callbacks use the context.
  while (device.pending_rumble > 0) KIV_Delay(kRumblePauseMs);
  if (device.context) device.destroy_context(std::exchange(device.context, nullptr));
}

bool shouldKeepDriver(const HIDAPI_Device& device) {
  const auto is_driven = [](const HIDAPI_Device* child) { return child->driver && isEnabled(*child->driver); };
  const bool wanted = KIV_IsJoystickJoyConPair(device.vendor, device.product) ? list.combine_joy_cons.load()
                                                                              : isEnabled(*device.driver);
  return wanted && std::ranges::all_of(device.children, is_driven);
}

// An open can wait for the user's permission, which arrives on a thread that may need the joystick lock. Returns false
// when the driver was stopped meanwhile: the device is gone then.
bool openHandle(HIDAPI_Device& device) {
  KIV_Delay(kSettleMs);
  const auto path = kiv::String::copy(device.path.view());
  if (!path || KIV_hid_init() < 0) return true;
  const kiv::ScopeExit release_hid(KIV_hid_exit);  // So that a stop does not pull the layer from under the open.

  const uint32_t run = list.run;
  decltype(device.handle) handle;
  {
    const kiv::joystick::Unlocked unlocked;
    handle.reset(KIV_hid_open_path(path.get(), KIV_FALSE));
  }
  if (list.run != run) return false;

  if (handle) {
    KIV_hid_set_nonblocking(handle.get(), KIV_TRUE);
    device.handle = std::move(handle);
  } else {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI_SetupDeviceDriver() couldn't open %s: %s\n", path.get(),
                 KIV_GetError());
  }
  return true;
}

// Gives the device the driver that the hints now allow, or none. Returns whether the device still exists.
bool HIDAPI_SetupDeviceDriver(HIDAPI_Device& device) {
  if (device.driver) {
    if (!shouldKeepDriver(device)) HIDAPI_CleanupDeviceDriver(device);
    return true;
  }
  if (!HIDAPI_FindDeviceDriver(device)) return true;
  if (device.children.empty()) {
    if (!openHandle(device)) return false;
    if (!device.handle) return true;
  }

  device.driver = HIDAPI_FindDeviceDriver(device);  // Now the drivers can ask the device itself.
  if (!device.driver) {
    device.handle.reset();
  } else if (!device.driver->InitDevice(device)) {
    HIDAPI_CleanupDeviceDriver(device);
  }
  return true;
}

// Some pads tell their serial only a while after they have connected.
void refreshSerial(HIDAPI_Device& device, const wchar_t* serial) {
  if (device.serial.view().find_first_not_of('0') != std::string_view::npos) return;
  HIDAPI_SetDeviceSerial(device, HIDAPI_ConvertString(serial).get());
}

// Returns false when the driver was stopped meanwhile.
bool mergeEnumeration() {
  const uint32_t run = list.run;
  const kiv::Handle<hid_device_info, KIV_hid_free_enumeration> found(KIV_hid_enumerate(0, 0));
  for (const hid_device_info* info = found.get(); info && list.run == run; info = info->next) {
    const auto* known = list.devices.find([info](const auto& device) {
      return device->id() == kiv::usb::deviceId(info->vendor_id, info->product_id) &&
             device->path.view() == kiv::viewOf(info->path);
    });
    if (known) {
      (*known)->seen = true;
      refreshSerial(**known, info->serial_number);
    } else {
      HIDAPI_AddDevice(*info, {});
    }
  }
  return list.run == run;
}

bool isLost(const kiv::Owned<HIDAPI_Device>& device) {
  const bool only_listed = !device->driver && device->children.empty();
  return !device->seen || !(only_listed || !device->joysticks.empty() || device->handle);
}

// A child takes its parent and its siblings with it.
void deleteWithFamily(HIDAPI_Device& device) {
  HIDAPI_Device* parent = device.parent;
  if (!parent) return HIDAPI_DelDevice(device);
  while (!parent->children.empty()) HIDAPI_DelDevice(*parent->children[0]);
  HIDAPI_DelDevice(*parent);
}

}  // namespace

HIDAPI_Device* HIDAPI_AddDevice(const hid_device_info& info, std::span<HIDAPI_Device* const> children) {
  kiv::Owned<HIDAPI_Device> made = makeDevice(info);
  HIDAPI_Device* device = made.get();
  if (!device || !device->children.append(children) || !list.devices.push(std::move(made))) return nullptr;
  for (HIDAPI_Device* child : children) child->parent = device;
  return HIDAPI_SetupDeviceDriver(*device) ? device : nullptr;
}

void HIDAPI_DelDevice(HIDAPI_Device& device) {
  HIDAPI_CleanupDeviceDriver(device);
  for (HIDAPI_Device* child : device.children) child->parent = nullptr;
  if (device.parent) device.parent->children.erase(std::ranges::find(device.parent->children, &device));
  list.devices.erase(list.devices.find([&](const auto& listed) { return listed.get() == &device; }));
}

void HIDAPI_UpdateDeviceList() {
  if (list.keys_changed.exchange(false)) {
    evaluateDriverKeys();
    for (const auto& device : list.devices) {
      if (!HIDAPI_SetupDeviceDriver(*device)) return;
    }
  }

  for (const auto& device : list.devices) {
    if (device->children.empty()) device->seen = false;
  }
  if (anyDriverEnabled() && !mergeEnumeration()) return;

  while (const auto* lost = list.devices.find(isLost)) {
    deleteWithFamily(**lost);
    requestScan();
  }
  if (list.combine_joy_cons) pairJoyCons();
}

namespace kiv::hidapi {

std::span<const Owned<HIDAPI_Device>> devices() { return list.devices; }

void startDeviceList() {
  list.keys_changed = true;
  const auto watch = [](const char* key, void* registration) {
    KIV_AddHintCallback(key, HIDAPI_DriverHintChanged, registration);
  };
  forEachDriverKey(watch, registrationOf(list.run));
  watch(kCombineKey, registrationOf(list.run));
}

void stopDeviceList() {
  list.stopping = true;
  while (!list.devices.empty()) deleteWithFamily(*list.devices[0]);
  list.devices.reset();
  const auto unwatch = [](const char* key, void* registration) {
    kiv::joystick::removeHintCallback<HIDAPI_DriverHintChanged>(key, registration);
  };
  forEachDriverKey(unwatch, registrationOf(list.run));
  unwatch(kCombineKey, registrationOf(list.run));
  list.stopping = false;
  list.in_pass = false;
  ++list.run;
  requestScan();
}

bool isStopping() { return list.stopping; }

void requestScan() { list.change_count = 0; }

void scanIfDue() {
  const Pass pass;
  if (!pass) return;
  const uint32_t count = KIV_hid_device_change_count();
  if (list.change_count.exchange(count) != count) HIDAPI_UpdateDeviceList();
}

Pass::Pass() : has_turn_(!std::exchange(list.in_pass, true)), run_(list.run) {}

Pass::~Pass() {
  if (has_turn_ && run_ == list.run) list.in_pass = false;
}

}  // namespace kiv::hidapi
