// The list of HID devices, and the scan that keeps it true. Unless noted, this needs the joystick lock.
#pragma once

#include <span>

#include "joystick/hidapi/device.h"

// Re-evaluates the drivers if a hint has changed, lists new devices, drops lost ones and pairs Joy-Cons. Call it only
// within a Pass that got its turn. It lets go of the joystick lock while a device opens.
void HIDAPI_UpdateDeviceList();

// Lists a device and gives it a driver, if there is one for it. Null without memory, or when the driver was stopped
// while the device opened.
HIDAPI_Device* HIDAPI_AddDevice(const hid_device_info& info, std::span<HIDAPI_Device* const> children);

// Frees the device; its children stay, as devices of their own.
void HIDAPI_DelDevice(HIDAPI_Device& device);

namespace kiv::hidapi {

// Oldest first.
std::span<const Owned<HIDAPI_Device>> devices();

// Both run once for each start of the driver.
void startDeviceList();
void stopDeviceList();

// During stopDeviceList, when joysticks leave without an event.
bool isStopping();

// Makes the next detection scan. For any thread.
void requestScan();
void scanIfDue();

void pairJoyCons();

// Only a scan changes the list, and at most one scan or poll runs at a time. The joystick lock alone cannot see to
// that: watchers call back in from the middle of either, and a scan lets go of the lock. Whoever comes second gives up.
class [[nodiscard]] Pass {
 public:
  Pass();
  Pass(const Pass&) = delete;
  ~Pass();

  explicit operator bool() const { return has_turn_; }

 private:
  bool has_turn_;
  uint32_t run_;
};

}  // namespace kiv::hidapi
