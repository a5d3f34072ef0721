/*
 * Presents the shared device list to the joystick core as one run of indices, through a table of
 * callbacks. A start opens the HID library and scans; from then on a joystick is found by index,
 * opened, and bound to its device through driver_data, which later requests go by. Input does not
 * come joystick by joystick but from a pass over the devices, under each one's mutex. Other
 * drivers can ask whether a controller is taken, which may itself start this driver.
 */
#include "joystick/hidapi/hidapi_joystick.h"

#include <algorithm>

#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/driver_table.h"
#include "joystick/hidapi/rumble.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;

namespace {

// True from the beginning of a start on, since another thread can come by while its first scan opens a device.
constinit bool started = false;

// The defaults are the answer for an index without a joystick: callers test the device, or pass on
// the -1 as the id.
struct IndexedJoystick {
  HIDAPI_Device* device = nullptr;
  KIV_JoystickID id = -1;
};

// A pair's joystick counts once, as the pair's.
int countedJoysticks(const HIDAPI_Device& device) {
  return device.parent && !device.parent->joysticks.empty() ? 0 : device.joysticks.count();
}

// Walks the list as HIDAPI_JoystickGetCount does, taking off each count. With counts of 2, 0 and
// 1, index 2 becomes 0 after the first device, passes the empty one and finds the only joystick of
// the third. A negative index matches nothing.
IndexedJoystick HIDAPI_GetDeviceByIndex(int index) {
  for (const auto& device : devices()) {
    const int count = countedJoysticks(*device);
    if (index >= 0 && index < count) return {device.get(), device->joysticks[index]};
    index -= count;
  }
  return {};
}

// Null once the joystick is detached, which happens before its device loses the driver.
HIDAPI_Device* HIDAPI_GetJoystickDevice(const KIV_Joystick* joystick) {
  return static_cast<HIDAPI_Device*>(joystick->driver_data);
}

// With the device's mutex held. A watcher that opens a joystick gets here from inside the update.
void updateDevice(HIDAPI_Device& device) {
  if (device.updating) return;
  device.updating = true;
  device.driver->UpdateDevice(device);
  device.updating = false;
}

int HIDAPI_JoystickInit() {
  if (started) return 0;
  // A failure here leaves `started` false, so that the next call tries again.
  if (KIV_hid_init() < 0) return kiv::fail("Couldn't initialize hidapi");
  started = true;
  startDeviceList();
  scanIfDue();
  HIDAPI_UpdateAllDevices();
  return 0;
}

int HIDAPI_JoystickGetCount() {
  int count = 0;
  for (const auto& device : devices()) count += countedJoysticks(*device);
  return count;
}

// A scan lets go of the lock around each open, which it cannot do while the application holds it: it waits then.
void HIDAPI_JoystickDetect() {
  if (started && !kiv::joystick::isHeldByApplication()) scanIfDue();
}

const char* HIDAPI_JoystickGetDeviceName(int index) {
  const HIDAPI_Device* device = HIDAPI_GetDeviceByIndex(index).device;
  return device ? device->name.get() : nullptr;
}

const char* HIDAPI_JoystickGetDevicePath(int index) {
  const HIDAPI_Device* device = HIDAPI_GetDeviceByIndex(index).device;
  return device ? device->path.get() : nullptr;
}

int HIDAPI_JoystickGetDeviceSteamVirtualGamepadSlot(int index) {
  const HIDAPI_Device* device = HIDAPI_GetDeviceByIndex(index).device;
  return device ? device->virtual_gamepad_slot : -1;
}

int HIDAPI_JoystickGetDevicePlayerIndex(int index) {
  const auto [device, id] = HIDAPI_GetDeviceByIndex(index);
  return device ? device->driver->GetDevicePlayerIndex(*device, id) : -1;
}

void HIDAPI_JoystickSetDevicePlayerIndex(int index, int player_index) {
  const auto [device, id] = HIDAPI_GetDeviceByIndex(index);
  if (device) device->driver->SetDevicePlayerIndex(*device, id, player_index);
}

KIV_JoystickGUID HIDAPI_JoystickGetDeviceGUID(int index) {
  const HIDAPI_Device* device = HIDAPI_GetDeviceByIndex(index).device;
  return device ? device->guid : KIV_JoystickGUID{};
}

KIV_JoystickID HIDAPI_JoystickGetDeviceInstanceID(int index) { return HIDAPI_GetDeviceByIndex(index).id; }

int HIDAPI_JoystickOpen(KIV_Joystick* joystick, int index) {
  const auto [device, id] = HIDAPI_GetDeviceByIndex(index);
  if (!device) return kiv::fail("Couldn't find HIDAPI device at index %d\n", index);

  // Lives to the end of the function, since `device` is a plain pointer into the list and is used
  // down to the last lines.
  const Pass keeps_scans_out;
  {
    const kiv::ScopedLock lock(device->mutex);
    updateDevice(*device);
  }
  // The update may have taken the joystick off the device, so its id is looked for again.
  if (std::ranges::count(device->joysticks, id) == 0) return kiv::fail("HIDAPI device disconnected while opening");

  if (!openJoystick(*device, joystick)) {
    // A joystick that fails to open is also taken off its device. The reason is kept before that,
    // so that detaching does not replace the error the caller is to see.
    const kiv::KeepError reason;
    HIDAPI_DetachJoystick(*device, id);
    return kiv::failed();
  }
  if (device->serial) joystick->serial = kiv::String::copy(device->serial.view());
  joystick->driver_data = device;
  return 0;
}

// Checks in one place for a detached joystick, whose caller gets an error that begins with `what`.
// The driver's method is a template argument, so a request only names it and passes its arguments
// on.
template <auto Operation, class... Arguments>
int forward(const char* what, KIV_Joystick* joystick, Arguments... arguments) {
  HIDAPI_Device* device = HIDAPI_GetJoystickDevice(joystick);
  if (!device) return kiv::fail("%s failed, device disconnected", what);
  return (device->driver->*Operation)(*device, joystick, arguments...);
}

int HIDAPI_JoystickRumble(KIV_Joystick* joystick, uint16_t low, uint16_t high) {
  return forward<&HIDAPI_DeviceDriver::Rumble>("Rumble", joystick, low, high);
}

int HIDAPI_JoystickRumbleTriggers(KIV_Joystick* joystick, uint16_t left, uint16_t right) {
  return forward<&HIDAPI_DeviceDriver::RumbleTriggers>("Rumble", joystick, left, right);
}

uint32_t HIDAPI_JoystickGetCapabilities(KIV_Joystick* joystick) {
  HIDAPI_Device* device = HIDAPI_GetJoystickDevice(joystick);
  return device ? device->driver->GetCapabilities(*device, joystick) : 0;
}

int HIDAPI_JoystickSetLED(KIV_Joystick* joystick, uint8_t red, uint8_t green, uint8_t blue) {
  return forward<&HIDAPI_DeviceDriver::SetLED>("SetLED", joystick, red, green, blue);
}

int HIDAPI_JoystickSendEffect(KIV_Joystick* joystick, const void* data, int size) {
  return forward<&HIDAPI_DeviceDriver::SendEffect>("SendEffect", joystick, data, size);
}

int HIDAPI_JoystickSetSensorsEnabled(KIV_Joystick* joystick, bool enabled) {
  return forward<&HIDAPI_DeviceDriver::SetSensorsEnabled>("SetSensorsEnabled", joystick, enabled);
}

// Devices are polled whether a joystick is open or not, by HIDAPI_UpdateAllDevices.
void HIDAPI_JoystickUpdate(KIV_Joystick*) {}

// Takes things down from the top: rumble, which writes to devices from its own thread, ends before
// the list goes, and the list before the library beneath it.
void HIDAPI_JoystickQuit() {
  if (!started) return;
  HIDAPI_QuitRumble();
  stopDeviceList();
  KIV_hid_exit();
  started = false;
}

bool HIDAPI_JoystickGetGamepadMapping(int, KIV_GamepadMapping*) { return false; }

// If several devices share a guid, the first in the list answers. Both callers hold the joystick
// lock until they have read the field they want.
const HIDAPI_Device* deviceWithGuid(const KIV_JoystickGUID& guid) {
  for (const auto& device : devices()) {
    if (kiv::joystick::sameGuid(device->guid, guid)) return device.get();
  }
  return nullptr;
}

// The platform lists some pads under the ids of its own driver for them.
bool goesBy(const HIDAPI_Device& device, kiv::usb::DeviceId id) {
  const KIV_GameControllerType type = device.controller_type;
  if (id == device.id()) return true;
  if (id == kiv::usb::kXboxOneAlias) return type == KIV_GAMECONTROLLERTYPE_XBOXONE;
  if (id == kiv::usb::kXbox360Alias) {
    // The cast keeps the low half of an id, the product, as 0x1532'0a00 would give 0x0a00, so the
    // vendor is not compared. This alias covers Xbox One pads too, but theirs does not cover Xbox
    // 360 pads.
    return device.product == static_cast<uint16_t>(kiv::usb::kXbox360Receiver) ||
           type == KIV_GAMECONTROLLERTYPE_XBOX360 || type == KIV_GAMECONTROLLERTYPE_XBOXONE;
  }
  return id == kiv::usb::kShieldAlias && type == KIV_GAMECONTROLLERTYPE_NVIDIASHIELD;
}

// Many such pads show what they are only by their USB interface, which the asker does not know.
bool soundsLikeXbox(std::string_view name) {
  return kiv::contains(name, "Xbox") || kiv::contains(name, "X-Box") || kiv::contains(name, "XBOX");
}

}  // namespace

// The entries go by position and must follow the order of the struct's fields. Rumble and
// RumbleTriggers have the same signature, so swapping them would still compile.
constinit const KIV_JoystickDriver HIDAPI_JoystickDriver = {
    HIDAPI_JoystickInit,
    HIDAPI_JoystickGetCount,
    HIDAPI_JoystickDetect,
    HIDAPI_JoystickGetDeviceName,
    HIDAPI_JoystickGetDevicePath,
    HIDAPI_JoystickGetDeviceSteamVirtualGamepadSlot,
    HIDAPI_JoystickGetDevicePlayerIndex,
    HIDAPI_JoystickSetDevicePlayerIndex,
    HIDAPI_JoystickGetDeviceGUID,
    HIDAPI_JoystickGetDeviceInstanceID,
    HIDAPI_JoystickOpen,
    HIDAPI_JoystickRumble,
    HIDAPI_JoystickRumbleTriggers,
    HIDAPI_JoystickGetCapabilities,
    HIDAPI_JoystickSetLED,
    HIDAPI_JoystickSendEffect,
    HIDAPI_JoystickSetSensorsEnabled,
    HIDAPI_JoystickUpdate,
    HIDAPI_JoystickClose,
    HIDAPI_JoystickQuit,
    HIDAPI_JoystickGetGamepadMapping,
};

// Passes over devices that have a parent or no driver, and never waits for a mutex, so one slow
// write does not hold up the input of the others.
void HIDAPI_UpdateAllDevices() {
  const Pass pass;
  if (!pass) return;
  for (const auto& device : devices()) {
    // One that the rumble thread is writing to has its turn next time.
    if (device->parent || !device->driver || !device->mutex.tryLock()) continue;
    updateDevice(*device);
    device->mutex.unlock();
  }
}

bool HIDAPI_HandlesDevice(uint16_t vendor, uint16_t product, uint16_t version, const char* name) {
  const kiv::joystick::Lock lock;
  if (HIDAPI_JoystickInit() < 0) return false;

  const Candidate asked = {
      {vendor, product, version}, nullptr, name ? name : "", KIV_ControllerTypeForDevice(vendor, product, name, false)};
  // `started` is tested again because the start may let go of the joystick lock during its scan,
  // and a quit can come in between. The extra scan finds a device too new for the list, and is
  // saved for controllers that a driver would take or that sound like Xbox pads.
  if (started && (firstDriverFor(asked) || soundsLikeXbox(asked.name))) {
    if (const Pass pass; pass) HIDAPI_UpdateDeviceList();
  }
  // The question is about a model, not one unit: any listed device that has a driver and goes by
  // these ids is enough.
  return std::ranges::any_of(devices(),
                             [&](const auto& device) { return device->driver && goesBy(*device, asked.id()); });
}

KIV_JoystickType HIDAPI_JoystickTypeForGUID(KIV_JoystickGUID guid) {
  const kiv::joystick::Lock lock;
  const HIDAPI_Device* device = deviceWithGuid(guid);
  return device ? device->joystick_type : KIV_JOYSTICKTYPE_UNKNOWN;
}

KIV_GameControllerType HIDAPI_ControllerTypeForGUID(KIV_JoystickGUID guid) {
  const kiv::joystick::Lock lock;
  const HIDAPI_Device* device = deviceWithGuid(guid);
  return device ? device->controller_type : KIV_GAMECONTROLLERTYPE_UNKNOWN;
}
