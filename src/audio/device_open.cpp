// Opens devices.
#include <algorithm>
#include <string_view>

#include "KIV_stdlib.h"
#include "audio/core.h"
#include "audio/stream.h"

namespace kiv::audio {
namespace {

// The device that a name stands for, as the driver will be told.
struct Target {
  const char* name;
  KIV_AudioHandle handle = 0;
};

bool isAnyOpen(bool iscapture) {
  return std::ranges::any_of(KIV_AudioOpenDevices,
                             [&](const KIV_AudioDevice* device) { return device && device->iscapture == iscapture; });
}

// With the list lock held: why no device can be opened under the target's name, or null.
const char* refusalOf(Target& target, bool iscapture) {
  if (iscapture ? driver.impl.OnlyHasDefaultCaptureDevice : driver.impl.OnlyHasDefaultOutputDevice) {
    if (target.name && std::string_view(target.name) != defaultDeviceName(iscapture)) return "No such device";
    if (isAnyOpen(iscapture)) return "Audio device already open";
    target.name = nullptr;
  }
  if (!target.name) return nullptr;

  for (const KIV_AudioDeviceItem& item : driver.list(iscapture)) {
    if (item.handle && std::string_view(target.name) == item.displayName()) target.handle = item.handle;
  }
  return target.handle || driver.impl.AllowsArbitraryDeviceNames ? nullptr : "No such device.";
}

int resolve(Target& target, bool iscapture) {
  const char* refusal = nullptr;
  {
    const ScopedLock lock(driver.list_lock);
    refusal = refusalOf(target, iscapture);
  }
  return refusal ? fail("%s", refusal) : 0;
}

int openInDriver(KIV_AudioDevice& device, const char* name) {
  if (usesMixerLock()) {
    device.mixer_lock = make<MixerLock>();
    if (!device.mixer_lock) return fail("Couldn't create mixer lock");
  }
  if (!driver.impl.SupportsNonPow2Samples) device.spec.samples = roundedToPowerOfTwo(device.spec.samples);
  KIV_AudioSpecCompute(&device.spec);
  if (driver.impl.OpenDevice(&device, name) < 0) return failed();
  KIV_AudioSpecCompute(&device.spec);
  return 0;
}

// Takes over those of the driver's values that the application accepts. True when no difference remains.
bool negotiate(KIV_AudioSpec& obtained, const KIV_AudioSpec& offered, int allowed_changes) {
  bool agreed = true;
  const auto settle = [&](auto field, int permission) {
    if (allowed_changes & permission) obtained.*field = offered.*field;
    agreed = agreed && obtained.*field == offered.*field;
  };
  settle(&KIV_AudioSpec::frequency, KIV_AUDIO_ALLOW_FREQUENCY_CHANGE);
  settle(&KIV_AudioSpec::format, KIV_AUDIO_ALLOW_FORMAT_CHANGE);
  settle(&KIV_AudioSpec::channels, KIV_AUDIO_ALLOW_CHANNELS_CHANGE);
  settle(&KIV_AudioSpec::samples, KIV_AUDIO_ALLOW_SAMPLES_CHANGE);
  KIV_AudioSpecCompute(&obtained);
  return agreed;
}

int attachStream(KIV_AudioDevice& device) {
  const KIV_AudioSpec& from = device.iscapture ? device.spec : device.callback_spec;
  const KIV_AudioSpec& to = device.iscapture ? device.callback_spec : device.spec;
  device.stream.reset(
      KIV_NewAudioStream(from.format, from.channels, from.frequency, to.format, to.channels, to.frequency));
  return device.stream ? device.stream->reserve(from.size, to.size) : -1;
}

// The slot's device is not listed yet: calls by ID and the stop of audio pass it by.
int takeSlot(KIV_AudioDevice& device, KIV_AudioDeviceID lowest_id) {
  bool stopping = false;
  {
    const ScopedLock lock(driver.list_lock);
    stopping = !driver.name;
    for (KIV_AudioDeviceID id = lowest_id; !stopping && id <= KIV_AudioOpenDevices.size(); ++id) {
      if (KIV_AudioOpenDevices[id - 1]) continue;
      device.id = id;
      addUser(&device);  // The slot's.
      KIV_AudioOpenDevices[id - 1] = &device;
      return 0;
    }
  }
  return stopping ? notInitialized() : fail("Too many open audio devices");
}

// A stop that began before this passes the device by, and leaves its close to the opener.
int list(KIV_AudioDevice& device) {
  const bool has_thread = device.thread != nullptr;  // Once it is listed, a close may join the thread.
  {
    const ScopedLock lock(driver.list_lock);
    device.listed = driver.name != nullptr;
  }
  if (!device.listed) return notInitialized();  // Read by this thread alone until it is listed.
  if (has_thread) letRun(device);
  return 0;
}

int bringUp(KIV_AudioDevice& device, const char* name, KIV_AudioSpec& obtained, int allowed_changes,
            KIV_AudioDeviceID lowest_id) {
  if (openInDriver(device, name) < 0) return failed();
  const bool agreed = negotiate(obtained, device.spec, allowed_changes);
  device.callback_spec = obtained;
  if (!agreed && attachStream(device) < 0) return failed();
  if (!obtained.callback && attachQueue(device) < 0) return failed();

  device.work_buffer = allocate<uint8_t>(std::max(device.spec.size, device.callback_spec.size));
  if (!device.work_buffer) return outOfMemory();
  return takeSlot(device, lowest_id);
}

// The record comes first: it keeps the driver from stopping meanwhile.
DeviceRef makeDevice(Target& target, bool iscapture, const KIV_AudioSpec* desired, KIV_AudioSpec& obtained) {
  DeviceRef device = makeDeviceRecord();
  if (!device) return failed();
  if (iscapture && !driver.impl.HasCaptureSupport) return fail("No capture support");
  if (!desired) return invalidParameter("desired");
  obtained = *desired;
  if (completeSpec(obtained) < 0) return failed();
  if (!target.name) target.name = KIV_getenv("KIV_AUDIO_DEVICE_NAME");
  if (resolve(target, iscapture) < 0) return failed();

  device->spec = obtained;
  device->iscapture = iscapture;
  device->handle = target.handle;
  return device;
}

}  // namespace

KIV_AudioDeviceID openDevice(const char* name, bool iscapture, const KIV_AudioSpec* desired, KIV_AudioSpec& obtained,
                             int allowed_changes, KIV_AudioDeviceID lowest_id) {
  Target target{name};
  const DeviceRef device = makeDevice(target, iscapture, desired, obtained);
  if (!device) return 0;
  if (bringUp(*device, target.name, obtained, allowed_changes, lowest_id) == 0 &&
      (driver.impl.ProvidesOwnCallbackThread || startDeviceThread(*device) == 0) && list(*device) == 0) {
    return device->id;
  }
  const KeepError reason;
  closeDevice(*device);
  return 0;
}

}  // namespace kiv::audio

KIV_AudioDeviceID KIV_OpenAudioDevice(const char* device, int iscapture, const KIV_AudioSpec* desired,
                                      KIV_AudioSpec* obtained, int allowed_changes) {
  KIV_AudioSpec unwanted;
  return kiv::audio::openDevice(device, iscapture, desired, obtained ? *obtained : unwanted, allowed_changes,
                                kiv::audio::kLegacyDevice + 1);
}
