// The "dummy" driver drops playback and records silence, both in real time.
#include <cstring>

#include "KIV_timer.h"
#include "audio/driver.h"

namespace {

int dummyaudio_OpenDevice(KIV_AudioDevice* device, const char*) {
  device->driver_data = device;  // Any mark will do.
  return 0;
}

int dummyaudio_CaptureFromDevice(KIV_AudioDevice* device, void* buffer, int length) {
  KIV_Delay(kiv::audio::bufferMilliseconds(device->spec));
  std::memset(buffer, device->spec.silence, static_cast<size_t>(length));
  return length;
}

}  // namespace

int dummyaudio_Init(KIV_AudioDriverImpl* impl) {
  impl->OpenDevice = dummyaudio_OpenDevice;
  impl->CaptureFromDevice = dummyaudio_CaptureFromDevice;
  impl->HasCaptureSupport = true;
  impl->OnlyHasDefaultOutputDevice = true;
  impl->OnlyHasDefaultCaptureDevice = true;
  return 1;
}
