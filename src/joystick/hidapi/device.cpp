#include "joystick/hidapi/device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "KIV_stdlib.h"
#include "KIV_timer.h"
#include "base/support/text.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/rumble.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;

namespace {

// The device itself and its children all list the joystick.
template <class Action>
void forEachOwner(HIDAPI_Device& device, Action action) {
  action(device.joysticks);
  for (HIDAPI_Device* child : device.children) action(child->joysticks);
}

bool sharesJoystickWithParent(const HIDAPI_Device& device) {
  return device.parent && device.joysticks.size() == 1 &&
         std::ranges::equal(device.joysticks, device.parent->joysticks);
}

// Returns whether the text has changed.
bool replace(kiv::String& text, const char* value) {
  return !kiv::viewOf(value).empty() && text.view() != value && text.assign(value);
}

bool isConnection(const HIDAPI_Device& device, const char* serial, bool bluetooth) {
  return serial && device.driver && device.is_bluetooth == bluetooth && device.serial && device.serial.view() == serial;
}

void HIDAPI_UpdateJoystickSerial(const HIDAPI_Device& device) {
  for (const KIV_JoystickID id : device.joysticks) {
    KIV_Joystick* joystick = KIV_JoystickFromInstanceID(id);
    if (joystick) joystick->serial = kiv::String::copy(device.serial.view());
  }
}

}  // namespace

bool HIDAPI_AttachJoystick(HIDAPI_Device& device, KIV_JoystickID* instance_id) {
  bool has_room = true;
  forEachOwner(device, [&](auto& ids) { has_room = has_room && ids.reserve(ids.size() + 1); });
  if (!has_room) {
    kiv::outOfMemory();
    return false;
  }
  for (HIDAPI_Device* child : device.children) {
    while (!child->joysticks.empty()) HIDAPI_DetachJoystick(*child, child->joysticks.back());
  }

  const KIV_JoystickID id = KIV_NextJoystickInstanceID();
  forEachOwner(device, [id](auto& ids) { static_cast<void>(ids.push(id)); });
  KIV_PostJoystickAdded(id);
  if (instance_id) *instance_id = id;
  return true;
}

void HIDAPI_DetachJoystick(HIDAPI_Device& device, KIV_JoystickID instance_id) {
  requestScan();
  HIDAPI_Device& owner = sharesJoystickWithParent(device) ? *device.parent : device;
  if (std::ranges::count(owner.joysticks, instance_id) == 0) return;

  if (KIV_Joystick* joystick = KIV_JoystickFromInstanceID(instance_id)) HIDAPI_JoystickClose(joystick);
  forEachOwner(owner, [=](auto& ids) { ids.eraseIf([=](KIV_JoystickID id) { return id == instance_id; }); });
  if (!isStopping()) KIV_PostJoystickRemoved(instance_id);
}

void HIDAPI_JoystickClose(KIV_Joystick* joystick) {
  auto* device = static_cast<HIDAPI_Device*>(std::exchange(joystick->driver_data, nullptr));
  if (!device) return;
  {
    constexpr int kMostWaits = 3;
    const UpdatePause pause(*device);
    for (int wait = 0; wait < kMostWaits && device->pending_rumble > 0; ++wait) KIV_Delay(kRumblePauseMs);
  }
  closeJoystick(*device, joystick);
}

void HIDAPI_SetDeviceName(HIDAPI_Device& device, const char* name) {
  if (replace(device.name, name)) KIV_SetJoystickGUIDCRC(&device.guid, KIV_crc16(0, name, std::strlen(name)));
}

void HIDAPI_SetDeviceProduct(HIDAPI_Device& device, uint16_t vendor, uint16_t product) {
  device.guid =
      KIV_MakeJoystickGUID(device.guid.data[0], vendor, product, device.version, device.manufacturer_string.get(),
                           device.product_string.get(), kiv::joystick::kHidapiSignature, 0);
}

void HIDAPI_SetDeviceSerial(HIDAPI_Device& device, const char* serial) {
  if (replace(device.serial, serial)) HIDAPI_UpdateJoystickSerial(device);
}

bool HIDAPI_HasConnectedUSBDevice(const char* serial) {
  return std::ranges::any_of(devices(), [=](const auto& device) { return isConnection(*device, serial, false); });
}

void HIDAPI_DisconnectBluetoothDevice(const char* serial) {
  for (const auto& device : devices()) {
    if (isConnection(*device, serial, true)) detachJoysticks(*device);
  }
}

namespace kiv::hidapi {

// The rumble thread rests for longer than this after every write.
void DeviceMutex::lock() {
  while (!tryLock()) KIV_Delay(1);
}

bool openJoystick(HIDAPI_Device& device, KIV_Joystick* joystick) {
  device.context->joystick = joystick;
  if (device.driver->OpenJoystick(device, joystick)) return true;
  device.context->joystick = nullptr;
  return false;
}

void closeJoystick(HIDAPI_Device& device, KIV_Joystick* joystick) {
  device.driver->CloseJoystick(device, joystick);
  if (device.context->joystick == joystick) device.context->joystick = nullptr;
}

void detachJoysticks(HIDAPI_Device& device) {
  while (!device.joysticks.empty()) HIDAPI_DetachJoystick(device, device.joysticks[0]);
}

bool winsOverTwin(HIDAPI_Device& device) {
  if (device.is_bluetooth) return !HIDAPI_HasConnectedUSBDevice(device.serial.get());
  HIDAPI_DisconnectBluetoothDevice(device.serial.get());
  return true;
}

void reattachUnlessWired(HIDAPI_Device& device) {
  if (device.joysticks.empty() && !HIDAPI_HasConnectedUSBDevice(device.serial.get())) HIDAPI_AttachJoystick(device);
}

UpdatePause::UpdatePause(HIDAPI_Device& device)
    : device_(device), was_updating_(std::exchange(device.updating, false)) {
  if (was_updating_) device_.mutex.unlock();
}

UpdatePause::~UpdatePause() {
  if (was_updating_) device_.mutex.lock();
  device_.updating = was_updating_;
}

}  // namespace kiv::hidapi
