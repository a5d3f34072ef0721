// Facts about sample formats and specs, and the order in which drivers try formats.
#pragma once

#include <cstdint>

#include "KIV_audio.h"

bool KIV_AudioFormatIsValid(KIV_AudioFormat format);
uint8_t KIV_AudioSilenceValue(KIV_AudioFormat format);

// Sets the silence and size from the other fields.
void KIV_AudioSpecCompute(KIV_AudioSpec* spec);

// Walk all formats, `wanted` first and then its nearest substitutes; 0 ends the walk. There is one walk per process,
// for the use of OpenDevice.
KIV_AudioFormat KIV_AudioFormatFirst(KIV_AudioFormat wanted);
KIV_AudioFormat KIV_AudioFormatNext();

namespace kiv::audio {

inline constexpr int kMaxChannels = 8;

constexpr int sampleBits(KIV_AudioFormat format) { return format & KIV_AUDIO_MASK_BITSIZE; }
constexpr int sampleBytes(KIV_AudioFormat format) { return sampleBits(format) / 8; }
constexpr bool isFloat(KIV_AudioFormat format) { return (format & KIV_AUDIO_MASK_FLOAT) != 0; }
constexpr bool isBigEndian(KIV_AudioFormat format) { return (format & KIV_AUDIO_MASK_BIG_ENDIAN) != 0; }
constexpr bool isSigned(KIV_AudioFormat format) { return (format & KIV_AUDIO_MASK_SIGNED) != 0; }

// How long one buffer plays, in whole milliseconds.
constexpr uint32_t bufferMilliseconds(const KIV_AudioSpec& spec) {
  return spec.frequency > 0 ? static_cast<uint32_t>(spec.samples * 1000 / spec.frequency) : 0;
}

// One side of a conversion.
struct Layout {
  KIV_AudioFormat format;
  uint8_t channels;
  int rate;

  constexpr int frameBytes() const { return sampleBytes(format) * channels; }
};

}  // namespace kiv::audio
