// Lets a test listen to, speak into and upset the sound card (libhost_audio.so), on which OpenSL ES, AAudio and
// android.media all stand. With KIV_HOST_WAV set, each output stream also writes what it plays to that file.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

namespace kiv::host {

// Samples are little-endian, and integers are signed but for 8-bit ones, which are unsigned (silence is 0x80): so
// Android reads them.
struct StreamFormat {
  bool capture = false;
  int rate = 0;
  int channels = 0;
  int sample_bytes = 0;
  bool is_float = false;
  int device_id = 0;          // 0 is the system's choice.
  uint32_t channel_mask = 0;  // In the bits of the interface that opened the stream.

  int frameBytes() const { return channels * sample_bytes; }
};

// The card keeps real time, but it waits for a late application: no silence is put in and no recording is dropped. So
// what is heard does not depend on the machine's load.
struct SoundCard {
  // Both run on the card's threads. Without a microphone the card records zeros.
  std::atomic<void (*)(std::span<const uint8_t>)> speaker = nullptr;
  std::atomic<void (*)(std::span<uint8_t>)> microphone = nullptr;

  std::atomic<int> highest_rate = 192000;
  std::atomic<int> imposed_rate = 0;      // Unless 0, AAudio opens its streams at this rate.
  std::atomic<bool> unavailable = false;  // No engine, builder or stream can be made.

  std::atomic<int> frames_per_transfer = INT32_MAX;  // Makes writes and reads short.
  std::atomic<int> empty_transfers = 0;              // So many of the next move nothing.
  std::atomic<int> refused_enqueues = 0;             // So many of the next fail, in OpenSL ES.
  std::atomic<int> refused_starts = 0;               // So many of the next fail, in AAudio.

  // Add 1 to make it happen to the streams that exist. A stalled stream moves again once it has been restarted. OpenSL
  // ES hides a disconnection, as it does on a device.
  std::atomic<int> stalls = 0;
  std::atomic<int> disconnections = 0;

  // For reading.
  std::atomic<int> streams_ever_opened = 0;
  std::atomic<int> open_streams = 0;
  std::atomic<int> running_streams = 0;
  std::atomic<int> transfers = 0;
};

extern SoundCard sound_card;

// Of the stream that was started last.
StreamFormat latestStreamFormat();

}  // namespace kiv::host
