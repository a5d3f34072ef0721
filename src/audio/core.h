// The state of the audio subsystem, and what the files of the core call in each other.
#pragma once

#include <array>
#include <atomic>
#include <span>

#include "audio/driver.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/string.h"
#include "base/support/vector.h"

struct KIV_AudioDeviceItem {
  KIV_AudioHandle handle = 0;  // 0 once the device is gone; the entry stays until the list is next counted.
  kiv::String given_name;
  kiv::String numbered_name;  // Only for the second and later devices of one name.
  int duplicate_number = 0;
  KIV_AudioSpec spec{};

  const char* displayName() const { return (numbered_name ? numbered_name : given_name).c_str(); }
};

struct KIV_AudioDriver {
  using DeviceList = kiv::Vector<KIV_AudioDeviceItem>;  // Oldest first.

  std::atomic<const char*> name = nullptr;  // Null while audio is stopped, and from the moment that it starts to stop.
  KIV_AudioDriverImpl impl{};

  // Guards what follows, and the slots. Nothing is called under it but the lock of the device records: no error is
  // reported, nothing is posted or allocated, no other lock is waited for.
  kiv::Mutex list_lock;
  bool lists_are_live = false;
  DeviceList outputs;
  DeviceList captures;

  DeviceList& list(bool iscapture) { return iscapture ? captures : outputs; }
};

// By ID - 1. A slot holds an open device, and one of its users; it changes only under the driver's list lock, but is
// also read without it.
inline constinit std::array<std::atomic<KIV_AudioDevice*>, 16> KIV_AudioOpenDevices{};

namespace kiv::audio {

inline constinit KIV_AudioDriver& driver = immortal<KIV_AudioDriver>();

inline constexpr KIV_AudioDeviceID kLegacyDevice = 1;

constexpr const char* defaultDeviceName(bool iscapture) {
  return iscapture ? "System audio capture device" : "System audio output device";
}

inline Failure notInitialized() { return fail("Audio subsystem is not initialized"); }
inline Failure invalidDevice() { return fail("Invalid audio device ID"); }

// KIV_AudioInit over any table; null or empty `names` choose automatically.
int start(std::span<const KIV_AudioBootstrap> table, const char* names);

// Whether the driver leaves locking to the core's mixer lock.
bool usesMixerLock();

// The lists take arrivals and removals only between these two.
void openDeviceLists();
void closeDeviceLists();

// Fills in the fields that the application left 0. Returns -1, with the error text set, for a spec that is invalid.
int completeSpec(KIV_AudioSpec& spec);
uint16_t roundedToPowerOfTwo(uint16_t samples);

// Returns an ID of at least `lowest_id`, or 0 with the error text set.
KIV_AudioDeviceID openDevice(const char* name, bool iscapture, const KIV_AudioSpec* desired, KIV_AudioSpec& obtained,
                             int allowed_changes, KIV_AudioDeviceID lowest_id);

// Adds a user of a device, or lets go of one; the last one frees the record. Adding needs the list lock, or a user.
void addUser(KIV_AudioDevice* device);
void release(KIV_AudioDevice* device);
// Lets go of a user that the calling thread holds for the length of a call.
void releaseHeld(KIV_AudioDevice* device);

// A device that stays readable for the life of the handle, which stays on the thread that made it.
using DeviceRef = Handle<KIV_AudioDevice, releaseHeld>;
DeviceRef hold(KIV_AudioDevice* device);

// The open device of this ID, or, with `closing`, also one that another thread is closing. Null, with the error text
// set, when there is none.
DeviceRef findDevice(KIV_AudioDeviceID id, bool closing = false);

// A new device record, with the caller as its one user. Null, with the error text set, without memory or while audio
// is stopped or stopping.
DeviceRef makeDeviceRecord();

// Closes the device of this ID, from any thread, and frees its slot. False, with the error text set, when no open
// device has it, another thread is closing it already, or the close would wait for the calling thread's own callback.
// `for_stop` closes it even then, without waiting for its callback.
bool closeDevice(KIV_AudioDeviceID id, bool for_stop = false);
// Closes a device that the caller has a user of and that nobody can find by its ID.
void closeDevice(KIV_AudioDevice& device);

// For the device thread, as it leaves its loop: ends the device and the thread as a close left them to it.
void leaveDevice(KIV_AudioDevice& device);

// The device thread waits, before its loop, until the opener lets it run, once it has listed the device or failed.
void letRun(KIV_AudioDevice& device);
void awaitLetRun(KIV_AudioDevice& device);

// For the device thread, around the application's callback.
class [[nodiscard]] CallbackScope {
 public:
  explicit CallbackScope(KIV_AudioDevice& device);
  CallbackScope(const CallbackScope&) = delete;
  ~CallbackScope();

 private:
  KIV_AudioDevice& device_;
};

// The device whose thread calls this, or null.
KIV_AudioDevice* runningDevice();
void forgetRunningDevice();
inline bool isOnDeviceThread(const KIV_AudioDevice& device) { return device.thread_id == KIV_ThreadID(); }

// Marks audio as stopping, and returns true, unless it is stopped or stopping already.
bool beginStop();
// Stops the driver once no device record is left, and waits for that, unless the calling thread keeps a record alive
// itself (a device's thread, or one in an audio call) or is stopping the driver: the last release then stops it.
void stopOnceDevicesAreFreed();
// Waits for a stop under way and for device threads that end alone, unless the calling thread must not.
void awaitStop();
// False while audio is stopping.
bool hasStopped();
// Deinitialises the driver and what it used.
void stopDriver();

// These two return 0, or -1 with the error text set.
int attachQueue(KIV_AudioDevice& device);
int startDeviceThread(KIV_AudioDevice& device);

// Holds a device's lock, which keeps its callback from running.
class [[nodiscard]] DeviceLock {
 public:
  explicit DeviceLock(KIV_AudioDevice* device) : device_(device) { driver.impl.LockDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  ~DeviceLock() { driver.impl.UnlockDevice(device_); }

 private:
  KIV_AudioDevice* device_;
};

}  // namespace kiv::audio
