// A fixture that runs audio on a driver which the test puts together.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/core.h"
#include "support/test.h"

namespace kiv::test {

// Small buffers at a high rate, so that nothing sleeps for long.
inline constexpr KIV_AudioSpec kQuickSpec{.frequency = 48000, .format = KIV_AUDIO_S16LSB, .channels = 2, .samples = 64};

// A callback that counts its calls and fills the buffer with one byte.
struct CountingCallback {
  static constexpr uint8_t kFill = 0x11;
  std::atomic<int> calls = 0;
  std::atomic<int> length = 0;

  KIV_AudioSpec attachTo(KIV_AudioSpec spec) {
    spec.userdata = this;
    spec.callback = [](void* userdata, uint8_t* stream, int len) {
      std::fill_n(stream, len, kFill);
      static_cast<CountingCallback*>(userdata)->length = len;
      ++static_cast<CountingCallback*>(userdata)->calls;
    };
    return spec;
  }
  [[nodiscard]] bool waitForMore(int count) const {
    return waitUntil([this, goal = calls + count] { return calls >= goal; });
  }
};

// A detached thread frees its handle before it ends.
inline bool hasThreadNamed(std::string_view name) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::string comm;
    if (std::getline(std::ifstream(task.path() / "comm"), comm) && comm == name) return true;
  }
  return false;
}

// An event watcher.
inline int closeRemovedDevice(void*, KIV_Event* event) {
  if (event->type == KIV_AUDIODEVICEREMOVED) KIV_CloseAudioDevice(event->audio_device.which);
  return 0;
}

class FakeAudioDriver : public testing::Test {
 protected:
  // Unless `impl` says otherwise, the driver has capture and accepts every open.
  static void start(KIV_AudioDriverImpl impl = {}) {
    if (!impl.OpenDevice) impl.OpenDevice = [](KIV_AudioDevice*, const char*) { return 0; };
    impl.HasCaptureSupport = true;
    startExactly(impl);
  }

  static void startExactly(const KIV_AudioDriverImpl& impl) {
    static KIV_AudioDriverImpl chosen;
    static constexpr KIV_AudioBootstrap kTable[] = {{"fake", "", [](KIV_AudioDriverImpl* filled) {
                                                       *filled = chosen;
                                                       return 1;
                                                     }}};
    chosen = impl;
    ASSERT_EQ(audio::start(kTable, nullptr), 0);
  }

  static KIV_AudioDeviceID open(const char* name = nullptr, bool iscapture = false, KIV_AudioSpec spec = kQuickSpec) {
    return KIV_OpenAudioDevice(name, iscapture, &spec, nullptr, 0);
  }

  // The queued hot-plug events, as "+output 0" and "-capture 2".
  static std::vector<std::string> takeEvents() {
    std::vector<std::string> events;
    for (KIV_Event event; KIV_PollEvent(&event);) {
      events.push_back(std::string(event.type == KIV_AUDIODEVICEADDED ? "+" : "-") +
                       (event.audio_device.iscapture ? "capture " : "output ") +
                       std::to_string(event.audio_device.which));
    }
    return events;
  }

  ~FakeAudioDriver() override { KIV_AudioQuit(); }

  CountingCallback callback_;

 private:
  LeakCheck leaks_;
  Started events_{KIV_INIT_EVENTS};
};

}  // namespace kiv::test
