// Chooses, starts and stops the audio driver.
#include "audio/driver.h"

#include <iterator>
#include <string_view>

#include "audio/core.h"
#include "audio/rate_library.h"
#include "base/hints.h"
#include "base/support/text.h"

namespace kiv::audio {
namespace {

// Selects a driver from this table, puts its functions into the shared `driver` state and takes
// them down again. KIV_AudioInit passes a list of names, or none, to start(), which stops the
// previous driver, tries entries until one initializes, and then detects devices. Without names
// the table's order is the order of preference. KIV_AudioQuit works backwards: it closes the
// devices, then the lists, and then lets the driver stop.
constexpr KIV_AudioBootstrap KIV_AudioDriverTable[] = {
    {"openslES", "opensl ES audio driver", openslES_Init, false},
    {"AAudio", "AAudio audio driver", aaudio_Init, false},
    {"android", "KIV Android audio driver", androidaudio_Init, false},
    {"disk", "direct-to-disk audio", diskaudio_Init, true},
    {"dummy", "KIV dummy audio driver", dummyaudio_Init, true},
};

// The device thread holds the mixer lock already whenever it runs the application's code.
void lockMixer(KIV_AudioDevice* device) {
  if (device->mixer_lock && !isOnDeviceThread(*device)) device->mixer_lock->lock();
}

// Has to test the same condition as lockMixer. Unlocking on the device thread would release the
// lock that runCallback still holds around the callback.
void unlockMixer(KIV_AudioDevice* device) {
  if (device->mixer_lock && !isOnDeviceThread(*device)) device->mixer_lock->unlock();
}

// Lets the rest of the audio code call these slots without a null test. GetDefaultAudioInfo gets
// no fallback, so its caller tests it.
void fillEmptySlots(KIV_AudioDriverImpl& impl) {
  const auto fill = [](auto& slot, auto fallback) {
    if (!slot) slot = fallback;
  };
  const auto nothing = [](auto...) {};
  fill(impl.DetectDevices, listDefaultDevices);
  fill(impl.OpenDevice, [](KIV_AudioDevice*, const char*) -> int { return unsupported(); });
  fill(impl.ThreadInit, nothing);
  fill(impl.ThreadDeinit, nothing);
  fill(impl.WaitDevice, nothing);
  fill(impl.PlayDevice, nothing);
  // Null sends the audio to the work buffer, where the device thread drops it at playing speed.
  fill(impl.GetDeviceBuf, [](KIV_AudioDevice*) -> uint8_t* { return nullptr; });
  // A negative result makes record() report the device as lost.
  fill(impl.CaptureFromDevice, [](KIV_AudioDevice*, void*, int) { return -1; });
  fill(impl.FlushCapture, nothing);
  fill(impl.CloseDevice, nothing);
  fill(impl.LockDevice, lockMixer);
  fill(impl.UnlockDevice, unlockMixer);
  fill(impl.FreeDeviceHandle, nothing);
  fill(impl.Deinitialize, nothing);
  fill(impl.BeginCloseDevice, nothing);
}

bool tryDriver(const KIV_AudioBootstrap& entry) {
  // Filled in a local, so an entry that refuses leaves driver.impl as it was.
  KIV_AudioDriverImpl impl{};
  if (!entry.init(&impl)) return false;
  fillEmptySlots(impl);
  driver.impl = impl;
  openDeviceLists();
  // A non-null name marks audio as running: takeSlot() and list() refuse a device while it is
  // null. It is therefore set after the functions and lists are in place.
  driver.name = entry.name;
  return true;
}

// When drivers were tried and all refused, the last one's error text stands.
int startNamed(std::span<const KIV_AudioBootstrap> table, const char* names) {
  bool tried = false;
  // Names are tried in the order given, whatever the table's order. With "foo,Disk", "foo" matches
  // nothing and "Disk" finds "disk". demand_only is not looked at here, so naming such an entry is
  // the way to get it.
  for (std::string_view rest = names; !rest.empty();) {
    const std::string_view name = takeUntil(rest, ',');
    for (const KIV_AudioBootstrap& entry : table) {
      if (!equalsIgnoringCase(name, entry.name)) continue;
      if (tryDriver(entry)) return 0;
      tried = true;
    }
  }
  return tried ? failed() : fail("Audio target '%s' not available", names);
}

int startFirstUsable(std::span<const KIV_AudioBootstrap> table) {
  bool tried = false;
  for (const KIV_AudioBootstrap& entry : table) {
    // If every other driver refuses, starting fails; audio does not quietly end up in a file or a
    // dummy.
    if (entry.demand_only) continue;
    if (tryDriver(entry)) return 0;
    tried = true;
  }
  return tried ? failed() : fail("No available audio device");
}

}  // namespace

int start(std::span<const KIV_AudioBootstrap> table, const char* names) {
  KIV_AudioQuit();
  if (!hasStopped()) return fail("Audio is still stopping, and this thread cannot wait for it");
  if ((viewOf(names).empty() ? startFirstUsable(table) : startNamed(table, names)) < 0) return failed();
  // Needs the lists to be live, which tryDriver saw to; until then addToList turns arrivals away.
  driver.impl.DetectDevices();
  chooseRateLibrary();
  return 0;
}

// A driver with its own LockDevice gets no mixer lock from openInDriver, and runCallback then
// takes none.
bool usesMixerLock() { return driver.impl.LockDevice == lockMixer; }

void stopDriver() {
  // Called before the slots are cleared, because the pointer to it is one of them.
  driver.impl.Deinitialize();
  driver.impl = {};
  releaseRateLibrary();
}

}  // namespace kiv::audio

using kiv::audio::driver;
using kiv::audio::KIV_AudioDriverTable;

int KIV_GetNumAudioDrivers() { return std::ssize(KIV_AudioDriverTable); }

const char* KIV_GetAudioDriver(int index) {
  return index >= 0 && index < KIV_GetNumAudioDrivers() ? KIV_AudioDriverTable[index].name : nullptr;
}

int KIV_AudioInit(const char* driver_name) {
  // Kept in a named local so that the text it supplies lasts until start() returns.
  const kiv::HintValue hint("KIV_AUDIODRIVER");
  return kiv::audio::start(KIV_AudioDriverTable, driver_name ? driver_name : hint.get());
}

void KIV_AudioQuit() {
  if (!kiv::audio::beginStop()) return kiv::audio::awaitStop();
  // IDs are slot indexes plus one, hence the range from 1 up to and including the size.
  for (KIV_AudioDeviceID id = 1; id <= KIV_AudioOpenDevices.size(); ++id) kiv::audio::closeDevice(id, true);
  // Frees the listed handles through driver.impl, so it has to come before stopDriver() empties
  // that.
  kiv::audio::closeDeviceLists();
  kiv::audio::stopOnceDevicesAreFreed();
}

const char* KIV_GetCurrentAudioDriver() { return driver.name; }

int KIV_GetDefaultAudioInfo(char** name, KIV_AudioSpec* spec, int iscapture) {
  if (!spec) return kiv::invalidParameter("spec");
  // Tested before the slot, which is also null once a driver has stopped; the caller then learns
  // that audio is not running, not that the query is unsupported.
  if (!driver.name) return kiv::audio::notInitialized();
  if (!driver.impl.GetDefaultAudioInfo) return kiv::unsupported();
  return driver.impl.GetDefaultAudioInfo(name, spec, iscapture);
}
