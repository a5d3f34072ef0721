// The record of one HID device, and what its driver may do with it. Unless noted, the joystick lock guards it all.
#pragma once

#include <atomic>
#include <cstdint>

#include "KIV_gamecontroller.h"
#include "KIV_hid.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/string.h"
#include "base/support/vector.h"
#include "base/timer/deadline.h"
#include "joystick/driver.h"
#include "joystick/usb_ids.h"

struct HIDAPI_Device;
struct HIDAPI_DeviceDriver;

namespace kiv::hidapi {

// The base of every driver's state for one device.
struct DriverContext {
  HIDAPI_Device& device;
  // From OpenJoystick to CloseJoystick. A watcher can close it in the middle of a report; posting to null is harmless.
  KIV_Joystick* joystick = nullptr;
};

// Keeps the rumble thread and the holder of the joystick lock apart. The latter takes it both before and inside the
// lock of the event watchers. That cannot deadlock, and waiting by tries keeps it out of the lock order that sanitizers
// check.
class DeviceMutex {
 public:
  void lock();
  [[nodiscard]] bool tryLock() { return mutex_.tryLock(); }
  void unlock() { mutex_.unlock(); }

  // For the rumble thread, which holds no other lock.
  RecursiveMutex& blocking() { return mutex_; }

 private:
  RecursiveMutex mutex_;
};

// The numbers by which a device makes itself known.
struct DeviceIds {
  uint16_t vendor = 0;
  uint16_t product = 0;
  uint16_t version = 0;
  int interface_number = -1;
  int interface_class = 0;
  int interface_subclass = 0;
  int interface_protocol = 0;

  usb::DeviceId id() const { return usb::deviceId(vendor, product); }
};

}  // namespace kiv::hidapi

struct HIDAPI_Device : kiv::hidapi::DeviceIds {
  kiv::String name;
  kiv::String manufacturer_string;
  kiv::String product_string;
  kiv::String path;
  kiv::String serial;  // Null rather than empty.
  KIV_JoystickGUID guid{};
  uint16_t usage_page = 0;
  uint16_t usage = 0;

  // What the driver finds out.
  bool is_bluetooth = false;
  bool unreachable = false;  // It fell silent or failed, and has not reported since. Such a Joy-Con is not paired.
  KIV_JoystickPowerLevel battery = KIV_JOYSTICKPOWER_UNKNOWN;  // Of a Joy-Con, for the other half to see.
  KIV_JoystickType joystick_type = KIV_JOYSTICKTYPE_GAMECONTROLLER;
  KIV_GameControllerType controller_type = KIV_GAMECONTROLLERTYPE_UNKNOWN;
  int virtual_gamepad_slot = -1;

  const HIDAPI_DeviceDriver* driver = nullptr;
  kiv::hidapi::DriverContext* context = nullptr;
  void (*destroy_context)(kiv::hidapi::DriverContext*) = nullptr;

  // Held during UpdateDevice, during a write of the rumble thread, and to close the handle.
  kiv::hidapi::DeviceMutex mutex;
  kiv::Handle<KIV_hid_device, KIV_hid_close> handle;
  std::atomic<int> pending_rumble = 0;  // Its requests in the rumble queue, the one being written included.
  bool updating = false;                // The holder of the joystick lock is in UpdateDevice and holds the mutex.
  bool seen = true;                     // By the latest enumeration.

  kiv::Vector<KIV_JoystickID> joysticks;

  // A combined device has no handle. It shares its one joystick with its children.
  HIDAPI_Device* parent = nullptr;
  kiv::Vector<HIDAPI_Device*> children;
};

// Gives the device a new joystick and announces it; the children's own joysticks go first. The application's watchers
// may open it before this returns, and `instance_id` is stored only afterwards. False without memory.
bool HIDAPI_AttachJoystick(HIDAPI_Device& device, KIV_JoystickID* instance_id = nullptr);

// Closes the driver's side of the joystick and announces its removal. The device's context lives on.
void HIDAPI_DetachJoystick(HIDAPI_Device& device, KIV_JoystickID instance_id);

// These ignore null and empty texts. The name's CRC goes into the GUID; setting the product rebuilds the GUID.
void HIDAPI_SetDeviceName(HIDAPI_Device& device, const char* name);
void HIDAPI_SetDeviceProduct(HIDAPI_Device& device, uint16_t vendor, uint16_t product);
void HIDAPI_SetDeviceSerial(HIDAPI_Device& device, const char* serial);

// A pad on a cable may still be connected over Bluetooth too. Its serial tells; null matches nothing.
bool HIDAPI_HasConnectedUSBDevice(const char* serial);
void HIDAPI_DisconnectBluetoothDevice(const char* serial);

// Ends the driver's side of an open joystick, after a short wait for its last rumble. Does nothing the second time.
void HIDAPI_JoystickClose(KIV_Joystick* joystick);

namespace kiv::hidapi {

// For InitDevice: gives the device its context, which the core frees. Null, with the error text set, without memory.
template <class Context>
Context* makeContext(HIDAPI_Device& device) {
  Context* context = make<Context>(DriverContext{device}).release();
  if (!context) return outOfMemory();
  device.context = context;
  device.destroy_context = [](DriverContext* base) { destroy(static_cast<Context*>(base)); };
  return context;
}

// The driver's OpenJoystick and CloseJoystick, with the context's joystick kept true.
bool openJoystick(HIDAPI_Device& device, KIV_Joystick* joystick);
void closeJoystick(HIDAPI_Device& device, KIV_Joystick* joystick);

void detachJoysticks(HIDAPI_Device& device);

// For InitDevice: a cable takes the joystick from the same pad's Bluetooth connection. Returns whether this connection
// is the one to have it.
bool winsOverTwin(HIDAPI_Device& device);

// For a Bluetooth device that has just reported: gives it a joystick if it has none, unless the pad is on a cable.
void reattachUnlessWired(HIDAPI_Device& device);

// Lets the rumble thread at a device for a scope, should that lie inside the device's update.
class [[nodiscard]] UpdatePause {
 public:
  explicit UpdatePause(HIDAPI_Device& device);
  UpdatePause(const UpdatePause&) = delete;
  ~UpdatePause();

 private:
  HIDAPI_Device& device_;
  bool was_updating_;
};

// Whether `ms` have gone by between two tick counts, across the wrap too.
constexpr bool hasElapsed(uint32_t since, uint32_t ms, uint32_t now) { return ticksReached(now, since + ms); }

}  // namespace kiv::hidapi
