// What the stages of the WAVE reader share. Functions that return an int give 0, or -1 with the error text set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_audio.h"
#include "base/support/bytes.h"
#include "base/support/owned.h"

namespace kiv::audio::wave {

enum class RiffSize { IgnoreZero, Force, Ignore, Maximum };
enum class Truncation { DropBlock, VeryStrict, Strict, DropFrame };
enum class FactUse { Ignore, Truncate, Strict, IgnoreZero };

// How much damage the application tolerates.
struct Policy {
  RiffSize riff_size;
  Truncation truncation;
  FactUse fact;
  unsigned chunk_limit;

  static Policy fromHints();
  bool refusesTruncation() const { return truncation == Truncation::VeryStrict || truncation == Truncation::Strict; }
};

enum Encoding : uint16_t {
  kUnknown = 0x0000,
  kPcm = 0x0001,
  kMsAdpcm = 0x0002,
  kFloat = 0x0003,
  kALaw = 0x0006,
  kMuLaw = 0x0007,
  kImaAdpcm = 0x0011,
  kMpeg = 0x0050,
  kMpegLayer3 = 0x0055,
  kExtensible = 0xFFFE,
};

struct KIV_WaveFormat {
  ByteView bytes;  // Of the fmt chunk, for the fields that only one encoding has.
  uint16_t tag;
  uint16_t encoding;  // The tag, or what the extensible header names.
  size_t channels;
  uint32_t sample_rate;
  size_t block_align;
  unsigned bits_per_sample;
  size_t extension_size;
  size_t samples_per_block;  // Frames, despite the traditional name.
};

struct Fact {
  enum class Status { Missing, Unreadable, Read };

  Status status = Status::Missing;
  uint32_t frames = 0;
};

struct Codec;

struct KIV_WaveFile {
  Policy policy;
  Fact fact;
  KIV_WaveFormat format;
  const Codec* codec;
};

// The data chunk, and after decoding the samples.
struct Samples {
  Buffer<uint8_t> bytes;
  size_t length = 0;

  ByteView view() const { return {bytes.get(), length}; }
};

struct Codec {
  // Checks the encoding's fields and completes them.
  int (*check)(KIV_WaveFormat& format);
  // The frames in `length` bytes of data, or -1 for a cut that the policy refuses.
  int64_t (*countFrames)(const KIV_WaveFile& file, size_t length);
  // Replaces the data by its first `frames` frames, of which there is at least one.
  int (*decode)(const KIV_WaveFile& file, size_t frames, Samples& samples);
  KIV_AudioFormat (*outputFormat)(const KIV_WaveFormat& format);
};

extern const Codec kLinearCodec;     // PCM and float.
extern const Codec kCompandedCodec;  // A-law and mu-law.
extern const Codec kMsAdpcmCodec;
extern const Codec kImaAdpcmCodec;

// The most that is read of a fmt chunk: an MS ADPCM header with 256 coefficient pairs.
inline constexpr size_t kMaxFormatBytes = 1046;

// Parses and checks the fmt chunk, which must outlive `file`, and chooses the codec.
int readFormat(KIV_WaveFile& file, ByteView bytes);

// The frames to take from `length` bytes of data, with the fact chunk considered; or -1.
int64_t framesToDecode(const KIV_WaveFile& file, size_t length);

// Makes `samples` this long, keeping what it holds.
int resize(Samples& samples, size_t length);

inline KIV_AudioFormat alwaysS16(const KIV_WaveFormat&) { return KIV_AUDIO_S16LSB; }

}  // namespace kiv::audio::wave
