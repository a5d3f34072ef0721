// One stream of the sound card: a bounded buffer that a thread of its own drains or fills in real time.
#pragma once

#include <kiv_host/audio_control.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "wave_file.h"

namespace kiv::host {

bool acceptsRate(int rate);

// Counts a fault down. False when there is none left.
bool takeOne(std::atomic<int>& faults);

class PcmStream {
 public:
  static constexpr int kDisconnected = -1;

  // `on_disconnect` runs on the stream's thread. A stream without one cannot be disconnected.
  explicit PcmStream(const StreamFormat& format, int capacity_frames = 0, std::function<void()> on_disconnect = {});
  ~PcmStream();

  const StreamFormat& format() const { return format_; }
  void prefer(int device_id) { format_.device_id = device_id; }

  // A stream that does not run keeps what is in its buffer.
  void setRunning(bool running);

  // Writes or reads, by the stream's direction. Returns the frames moved within the time, or kDisconnected.
  int transfer(uint8_t* samples, int frames, std::chrono::nanoseconds timeout);

  bool isDisconnected() const;
  bool isStalled() const { return stalls_at_start_ != sound_card.stalls; }
  int64_t position() const { return position_; }

 private:
  using Clock = std::chrono::steady_clock;

  size_t exchangeWithCaller(std::span<uint8_t> samples);
  void exchangeWithCard(int64_t frames);
  void run();

  StreamFormat format_;
  const size_t capacity_;
  const std::function<void()> on_disconnect_;
  const int disconnections_at_birth_ = sound_card.disconnections;
  std::atomic<int> stalls_at_start_ = 0;
  std::atomic<int64_t> position_ = 0;

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<uint8_t> buffer_;
  std::optional<WaveFile> tape_;
  bool running_ = false;
  bool closing_ = false;
  Clock::time_point started_;
  int64_t frames_since_start_ = 0;

  std::thread thread_;
};

}  // namespace kiv::host
