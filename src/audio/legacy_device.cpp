// The calls for applications with a single playback device, which has the ID 1.
#include "KIV_init.h"
#include "audio/core.h"

using kiv::audio::driver;
using kiv::audio::kLegacyDevice;

int KIV_OpenAudio(KIV_AudioSpec* desired, KIV_AudioSpec* obtained) {
  // No driver name means that audio has not started, so the first open starts it.
  if (!driver.name && KIV_InitSubSystem(KIV_INIT_AUDIO) < 0) return kiv::failed();
  if (KIV_AudioOpenDevices[kLegacyDevice - 1]) return kiv::fail("Audio device is already opened");

  KIV_AudioSpec unchanged{};
  // Without `obtained` the caller cannot learn of a change, so none is allowed. The result then
  // goes to `unchanged`, from which only the computed silence and size are handed back, and only
  // on success.
  const int allowed_changes = obtained ? KIV_AUDIO_ALLOW_ANY_CHANGE : 0;
  if (!kiv::audio::openDevice(nullptr, false, desired, obtained ? *obtained : unchanged, allowed_changes,
                              kLegacyDevice)) {
    return kiv::failed();
  }
  if (!obtained) {
    desired->silence = unchanged.silence;
    desired->size = unchanged.size;
  }
  return 0;
}

void KIV_CloseAudio() { KIV_CloseAudioDevice(kLegacyDevice); }

KIV_AudioStatus KIV_GetAudioStatus() { return KIV_GetAudioDeviceStatus(kLegacyDevice); }

void KIV_PauseAudio(int pause_on) { KIV_PauseAudioDevice(kLegacyDevice, pause_on); }

void KIV_LockAudio() { KIV_LockAudioDevice(kLegacyDevice); }

void KIV_UnlockAudio() { KIV_UnlockAudioDevice(kLegacyDevice); }

void KIV_MixAudio(uint8_t* dst, const uint8_t* src, uint32_t len, int volume) {
  if (const kiv::audio::DeviceRef device = kiv::audio::findDevice(kLegacyDevice)) {
    // Takes the format on the callback's side, which can differ from the one that the device
    // itself plays. With no such device open, `dst` stays as it is.
    KIV_MixAudioFormat(dst, src, device->callback_spec.format, len, volume);
  }
}
