/*
 * Serves facts about sample formats from one table, which is both the list of known formats and
 * the order of substitution. fallbackRow() finds the row of a format; the validity check only asks
 * whether there is one. A walk keeps the rest of its row in a span shared by the whole process,
 * which KIV_AudioFormatFirst() sets and KIV_AudioFormatNext() shortens.
 */
#include "audio/format.h"

#include <cstddef>
#include <span>

static_assert(sizeof(KIV_AudioSpec) == 32);
static_assert(offsetof(KIV_AudioSpec, size) == 12 && offsetof(KIV_AudioSpec, callback) == 16);

namespace {

constexpr KIV_AudioFormat kU8 = KIV_AUDIO_U8, kS8 = KIV_AUDIO_S8;
constexpr KIV_AudioFormat kU16L = KIV_AUDIO_U16LSB, kU16M = KIV_AUDIO_U16MSB;
constexpr KIV_AudioFormat kS16L = KIV_AUDIO_S16LSB, kS16M = KIV_AUDIO_S16MSB;
constexpr KIV_AudioFormat kS32L = KIV_AUDIO_S32LSB, kS32M = KIV_AUDIO_S32MSB;
constexpr KIV_AudioFormat kF32L = KIV_AUDIO_F32LSB, kF32M = KIV_AUDIO_F32MSB;

// Each row is a format followed by its substitutes, best first.
constexpr KIV_AudioFormat KIV_AudioFormatFallbackTable[10][10] = {
    {kU8, kS8, kS16L, kS16M, kU16L, kU16M, kS32L, kS32M, kF32L, kF32M},
    {kS8, kU8, kS16L, kS16M, kU16L, kU16M, kS32L, kS32M, kF32L, kF32M},
    {kS16L, kS16M, kU16L, kU16M, kS32L, kS32M, kF32L, kF32M, kU8, kS8},
    {kS16M, kS16L, kU16M, kU16L, kS32M, kS32L, kF32M, kF32L, kU8, kS8},
    {kU16L, kU16M, kS16L, kS16M, kS32L, kS32M, kF32L, kF32M, kU8, kS8},
    {kU16M, kU16L, kS16M, kS16L, kS32M, kS32L, kF32M, kF32L, kU8, kS8},
    {kS32L, kS32M, kF32L, kF32M, kS16L, kS16M, kU16L, kU16M, kU8, kS8},
    {kS32M, kS32L, kF32M, kF32L, kS16M, kS16L, kU16M, kU16L, kU8, kS8},
    {kF32L, kF32M, kS32L, kS32M, kS16L, kS16M, kU16L, kU16M, kU8, kS8},
    {kF32M, kF32L, kS32M, kS32L, kS16M, kS16L, kU16M, kU16L, kU8, kS8},
};

constinit std::span<const KIV_AudioFormat> untried_formats;

// An unknown format gives an empty span. A found row lies in static storage, so the span may be
// kept between calls.
std::span<const KIV_AudioFormat> fallbackRow(KIV_AudioFormat format) {
  for (const auto& row : KIV_AudioFormatFallbackTable) {
    if (row[0] == format) return row;
  }
  return {};
}

}  // namespace

bool KIV_AudioFormatIsValid(KIV_AudioFormat format) { return !fallbackRow(format).empty(); }

uint8_t KIV_AudioSilenceValue(KIV_AudioFormat format) {
  // A buffer is filled with this value byte by byte, so byte order does not matter: an unsigned
  // 16-bit sample becomes 0x8080, close to its centre of 0x8000.
  return format == kU8 || format == kU16L || format == kU16M ? 0x80 : 0x00;
}

void KIV_AudioSpecCompute(KIV_AudioSpec* spec) {
  spec->silence = KIV_AudioSilenceValue(spec->format);
  // In bytes, with `samples` counted per channel: 2 channels of 16 bits and 1024 samples give 2 *
  // 2 * 1024 = 4096.
  spec->size = static_cast<uint32_t>(spec->channels * kiv::audio::sampleBytes(spec->format) * spec->samples);
}

KIV_AudioFormat KIV_AudioFormatFirst(KIV_AudioFormat wanted) {
  untried_formats = fallbackRow(wanted);
  return KIV_AudioFormatNext();
}

KIV_AudioFormat KIV_AudioFormatNext() {
  // Also the answer to an unknown wanted format, and to further calls after the tenth format.
  if (untried_formats.empty()) return 0;
  const KIV_AudioFormat format = untried_formats.front();
  untried_formats = untried_formats.subspan(1);
  return format;
}
