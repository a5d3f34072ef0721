// What the tests of the Android audio drivers share.
#pragma once

#include <kiv_host/audio_control.h>

#include <atomic>
#include <cstring>
#include <span>

#include "support/test.h"
#include "video/android/audio_calls.h"

namespace kiv::test {

using host::sound_card;

inline constexpr KIV_AudioSpec kSpec{.frequency = 48000, .format = KIV_AUDIO_S16LSB, .channels = 2, .samples = 256};

// More than all the buffers between the callback and the sound card hold.
inline constexpr int kWordsOnTheWay = 6000;

// Numbered 16-bit words, whatever the sample format, from one end of the audio path to the other.
class Ramp {
 public:
  void send(std::span<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); i += sizeof(uint16_t)) {
      const auto word = static_cast<uint16_t>(++sent);
      std::memcpy(&bytes[i], &word, sizeof word);
    }
  }

  void receive(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); i += sizeof(uint16_t)) {
      uint16_t word;
      std::memcpy(&word, &bytes[i], sizeof word);
      if (received == 0 && (word == 0 || word == 0x8080)) continue;  // A device begins paused, with silence.
      if (received == 0) first = word;
      if (received++ > 0 && word != static_cast<uint16_t>(latest_ + 1)) ++breaks;
      latest_ = word;
    }
  }

  [[nodiscard]] bool flows() const {
    return waitUntil([this, goal = received + kWordsOnTheWay] { return received >= goal; });
  }

  std::atomic<int> sent = 0;
  std::atomic<int> received = 0;
  std::atomic<int> first = 0;
  std::atomic<int> breaks = 0;

 private:
  uint16_t latest_ = 0;
};

inline Ramp played;
inline Ramp recorded;

inline KIV_AudioDeviceID open(bool capture, KIV_AudioSpec spec = kSpec, const char* name = nullptr) {
  return KIV_OpenAudioDevice(name, capture, &spec, nullptr, KIV_AUDIO_ALLOW_ANY_CHANGE);
}

// Opens a device that carries `played` or `recorded`, and starts it.
inline KIV_AudioDeviceID startRamp(bool capture, KIV_AudioSpec spec = kSpec, const char* name = nullptr) {
  if (capture) {
    sound_card.microphone = [](std::span<uint8_t> bytes) { recorded.send(bytes); };
    spec.callback = [](void*, uint8_t* bytes, int length) { recorded.receive({bytes, bytes + length}); };
  } else {
    sound_card.speaker = [](std::span<const uint8_t> bytes) { played.receive(bytes); };
    spec.callback = [](void*, uint8_t* bytes, int length) { played.send({bytes, bytes + length}); };
  }
  const KIV_AudioDeviceID id = open(capture, spec, name);
  EXPECT_NE(id, 0) << KIV_GetError();
  KIV_PauseAudioDevice(id, 0);
  return id;
}

// What the driver makes of a spec; all zero when it refuses.
inline KIV_AudioSpec obtainedFor(bool capture, const KIV_AudioSpec& wanted) {
  KIV_AudioSpec obtained;
  const KIV_AudioDeviceID id = KIV_OpenAudioDevice(nullptr, capture, &wanted, &obtained, KIV_AUDIO_ALLOW_ANY_CHANGE);
  if (id == 0) return {};
  KIV_CloseAudioDevice(id);
  return obtained;
}

[[nodiscard]] inline bool isReportedLost(KIV_AudioDeviceID id) {
  KIV_Event event = {};
  return waitUntil([&] {
           return KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, KIV_AUDIODEVICEREMOVED, KIV_AUDIODEVICEREMOVED) == 1;
         }) &&
         event.audio_device.which == id && KIV_GetAudioDeviceStatus(id) == KIV_AUDIO_STOPPED;
}

// As the pump does it.
inline void pauseAudio() {
  androidaudio_PauseDevices();
  openslES_PauseDevices();
  aaudio_PauseDevices();
}

inline void resumeAudio() {
  androidaudio_ResumeDevices();
  openslES_ResumeDevices();
  aaudio_ResumeDevices();
}

inline void withDriver(const char* name, const std::function<void()>& body) {
  const ScopedHint choice("KIV_AUDIODRIVER", name);
  const Started audio(KIV_INIT_AUDIO);
  ASSERT_STREQ(KIV_GetCurrentAudioDriver(), name);
  body();
}

// What every driver must do: contract_test.cpp. Each test program names its drivers, and defines how a case is run
// with the permission to record.
class Contract : public testing::TestWithParam<const char*> {
 protected:
  static void run(const std::function<void()>& body);
  static bool isDriver(std::string_view name) { return name == GetParam(); }
};

inline std::string nameOfDriver(const testing::TestParamInfo<const char*>& info) { return info.param; }

}  // namespace kiv::test
