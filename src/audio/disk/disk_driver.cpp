// The "disk" driver plays to and records from files of raw samples.
#include <algorithm>
#include <cstring>

#include "KIV_log.h"
#include "KIV_rwops.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "KIV_timer.h"
#include "audio/driver.h"
#include "base/stream/stream_ptr.h"

namespace {

// Implements a driver whose device is a file: playback appends each mixed buffer to it, and
// capture reads from it. A file never makes its caller wait for sound, so a sleep per buffer sets
// the pace. OpenDevice builds this state and parks it in driver_data, where the other functions
// reach it through dataOf until CloseDevice destroys it. For output the device thread gets the mix
// buffer, has it filled, then calls PlayDevice and WaitDevice; capture does its waiting inside
// CaptureFromDevice.
struct diskaudio_PrivateData {
  kiv::StreamPtr file;  // Null once the input has ended.
  uint32_t milliseconds_per_buffer = 0;
  kiv::Buffer<uint8_t> mix_buffer;
};

diskaudio_PrivateData& dataOf(const KIV_AudioDevice* device) {
  return *static_cast<diskaudio_PrivateData*>(device->driver_data);
}

// A name that is not a listed device is a file name.
const char* fileNameFor(const KIV_AudioDevice* device, const char* name) {
  // The handle is set when the name matched a listed device, so "take1.raw" normally arrives with
  // handle 0 and is used as the path.
  if (name && !device->handle) return name;
  if (const char* chosen = KIV_getenv(device->iscapture ? "KIV_DISKAUDIOFILEIN" : "KIV_DISKAUDIOFILE")) return chosen;
  return device->iscapture ? "kivaudio-in.raw" : "kivaudio.raw";
}

uint32_t delayFor(const KIV_AudioSpec& spec) {
  const char* delay = KIV_getenv("KIV_DISKAUDIODELAY");
  // Clamped before the cast: "-5" gives no delay, where the cast alone would give a sleep of about
  // 49 days.
  return delay ? static_cast<uint32_t>(std::max(KIV_atoi(delay), 0)) : kiv::audio::bufferMilliseconds(spec);
}

void diskaudio_DetectDevices() { kiv::audio::listDefaultDevices(); }

int diskaudio_OpenDevice(KIV_AudioDevice* device, const char* name) {
  auto data = kiv::make<diskaudio_PrivateData>();
  if (!data) return kiv::outOfMemory();
  data->milliseconds_per_buffer = delayFor(device->spec);

  const char* file_name = fileNameFor(device, name);
  data->file.reset(KIV_RWFromFile(file_name, device->iscapture ? "rb" : "wb"));
  if (!data->file) return kiv::failed();
  if (!device->iscapture) {
    // Capture needs no such buffer, as it reads straight into the caller's. The size is known here
    // because openInDriver computes the spec before it calls the driver.
    data->mix_buffer = kiv::allocate<uint8_t>(device->spec.size);
    if (!data->mix_buffer) return kiv::outOfMemory();
    std::memset(data->mix_buffer.get(), device->spec.silence, device->spec.size);
  }
  // Ownership passes to the device only after every step that can fail; an earlier return frees
  // the state through `data`.
  device->driver_data = data.release();

  KIV_LogCritical(KIV_LOGCATEGORY_AUDIO, "You are using the KIV disk i/o audio driver!\n");
  KIV_LogCritical(KIV_LOGCATEGORY_AUDIO, " %s file [%s].\n", device->iscapture ? "Reading from" : "Writing to",
                  file_name);
  return 0;
}

void diskaudio_WaitDevice(KIV_AudioDevice* device) { KIV_Delay(dataOf(device).milliseconds_per_buffer); }

void diskaudio_PlayDevice(KIV_AudioDevice* device) {
  const diskaudio_PrivateData& data = dataOf(device);
  // A short write, as on a full disk, disables the device. Its thread keeps running, but later
  // buffers go to the work buffer and are dropped.
  if (KIV_RWwrite(data.file.get(), data.mix_buffer.get(), 1, device->spec.size) != device->spec.size) {
    KIV_AudioOpenedDeviceLost(device);
  }
}

uint8_t* diskaudio_GetDeviceBuf(KIV_AudioDevice* device) { return dataOf(device).mix_buffer.get(); }

int diskaudio_CaptureFromDevice(KIV_AudioDevice* device, void* buffer, int length) {
  diskaudio_WaitDevice(device);
  diskaudio_PrivateData& data = dataOf(device);
  const auto wanted = static_cast<size_t>(length);
  const size_t read = data.file ? KIV_RWread(data.file.get(), buffer, 1, wanted) : 0;
  // A short read ends the input for good. If 1000 of 4096 bytes arrive, the other 3096 are
  // silence, and so is every later buffer.
  if (read < wanted) data.file.reset();
  std::memset(static_cast<uint8_t*>(buffer) + read, device->spec.silence, wanted - read);
  // Reports the full length even after the end of the file, since record() takes 0 or less as a
  // lost device.
  return length;
}

void diskaudio_CloseDevice(KIV_AudioDevice* device) { kiv::destroy(&dataOf(device)); }

}  // namespace

int diskaudio_Init(KIV_AudioDriverImpl* impl) {
  impl->DetectDevices = diskaudio_DetectDevices;
  impl->OpenDevice = diskaudio_OpenDevice;
  impl->WaitDevice = diskaudio_WaitDevice;
  impl->PlayDevice = diskaudio_PlayDevice;
  impl->GetDeviceBuf = diskaudio_GetDeviceBuf;
  impl->CaptureFromDevice = diskaudio_CaptureFromDevice;
  impl->CloseDevice = diskaudio_CloseDevice;
  impl->HasCaptureSupport = true;
  // Lets a name that matches no listed device through to OpenDevice, which fileNameFor relies on.
  impl->AllowsArbitraryDeviceNames = true;
  impl->SupportsNonPow2Samples = true;
  return 1;
}
