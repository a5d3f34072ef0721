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

  std::atomic<const char*> name = nullptr;  // Null while audio is stopped.
  KIV_AudioDriverImpl impl{};

  // Guards what follows. No other lock is taken and no event is pushed under it, since a watcher may close a device.
  // Recursive: an error reported under it is echoed to the application's log output, which may look up a device.
  kiv::RecursiveMutex list_lock;
  pthread_cond_t slot_freed = PTHREAD_COND_INITIALIZER;
  bool lists_are_live = false;
  DeviceList outputs;
  DeviceList captures;

  DeviceList& list(bool iscapture) { return iscapture ? captures : outputs; }
};

// By ID - 1. A slot changes only under the driver's list lock, but is also read without it. A device keeps its slot
// until it is freed, also after it was closed on its own thread.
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
// Null for an empty slot or a device that is being closed already; otherwise the caller closes the device.
KIV_AudioDevice* claimForClose(KIV_AudioDeviceID id);
// Closes a claimed device, or one that no other thread can reach. On the device's own thread, which may be running the
// application's code, that thread finishes the close as it leaves its loop; elsewhere the device is freed on return.
void closeDevice(KIV_AudioDevice* device);
// The rest of a close, once the device thread has left its loop or when there is none.
void finishClose(KIV_AudioDevice* device);
// Returns once every slot is free, which after closing them all means that the devices closed on their own threads
// are gone.
void awaitFreeSlots();

inline bool isOnDeviceThread(const KIV_AudioDevice& device) { return device.thread_id == KIV_ThreadID(); }

// Null, with the error text set, when no open device has this ID.
KIV_AudioDevice* findDevice(KIV_AudioDeviceID id);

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
