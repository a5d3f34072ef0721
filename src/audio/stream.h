// Conversion of audio that arrives piece by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "KIV_audio.h"
#include "audio/format.h"
#include "audio/rate_library.h"
#include "audio/resampler.h"
#include "base/data_queue.h"
#include "base/support/owned.h"

// When the rates differ, input travels: staging -> first chain -> window -> resampler -> second chain -> queue. The
// resampler sees floats with the smaller of the two channel counts. With equal rates the second chain does it all.
// Functions that return an int give 0, or -1 with the error text set.
struct KIV_AudioStream {
 public:
  // The layouts must be valid.
  KIV_AudioStream(const kiv::audio::Layout& source, const kiv::audio::Layout& destination);
  KIV_AudioStream(const KIV_AudioStream&) = delete;
  ~KIV_AudioStream() { KIV_AudioStreamDeleteExternal(); }
  int open();

  // Allocates now all that a new stream needs to be fed `put_bytes` and drained `get_bytes` at a time.
  int reserve(size_t put_bytes, size_t get_bytes);

  int put(std::span<const uint8_t> input);
  int get(std::span<uint8_t> output);  // Returns the number of bytes.
  size_t available() const { return KIV_DataQueueCount(queue_.get()); }
  int flush();
  void clear();

 private:
  // Memory that only grows, and keeps its contents when it does.
  class Scratch {
   public:
    [[nodiscard]] bool fit(size_t size);
    uint8_t* data() const { return bytes_.get(); }

   private:
    kiv::Buffer<uint8_t> bytes_;
    size_t capacity_ = 0;
  };

  struct Progress {
    int64_t dropped;  // Frames at the front of the window that are needed no more.
    int64_t produced;
  };

  bool resamples() const { return source_.rate != destination_.rate; }
  size_t floatBytes(int64_t frames) const { return static_cast<size_t>(frames) * change_.channels * sizeof(float); }
  size_t stagingSize() const { return static_cast<size_t>(padding_) * source_.frameBytes(); }
  int64_t mostOutputFor(int64_t frames) const;
  int64_t inputAheadOf(int64_t window_frame) const;
  bool isTooLong(size_t chunk_bytes) const;

  void openExternal();
  int putStaged(std::span<const uint8_t> input);
  int process(std::span<const uint8_t> chunk);
  int addToWindow(std::span<const uint8_t> chunk);
  int resample(int64_t ready_frames, int64_t output_frames);
  Progress KIV_AudioStreamResampleInternal(int64_t ready_frames, int64_t output_frames);
  std::optional<Progress> KIV_AudioStreamProcessExternal(int64_t ready_frames, int64_t output_frames);
  void KIV_AudioStreamResetInternal();
  void KIV_AudioStreamResetExternal();
  void KIV_AudioStreamDeleteExternal();
  int deliver(size_t bytes);
  int drain();
  void restart();

  const kiv::audio::Layout source_;
  const kiv::audio::Layout destination_;
  const kiv::audio::RateChange change_;
  const int64_t padding_;  // In frames: the size of the staging buffer, and how much of the window is held back.

  KIV_AudioCVT before_resampling_{};
  KIV_AudioCVT after_resampling_{};

  kiv::Buffer<uint8_t> staging_;  // Collects small puts.
  size_t staged_ = 0;

  Scratch window_;  // The resampler's input: what it still needs of the past, then what is held back.
  int64_t window_frames_ = 0;
  int64_t position_ = 0;  // Of the next output frame: frames from the window's start, times the destination rate.

  kiv::audio::RateLibrary library_;
  kiv::audio::RateLibrary::Converter* converter_ = nullptr;  // Null for the built-in resampler.

  Scratch work_;
  kiv::DataQueuePtr queue_;
  size_t queue_slack_;
};
