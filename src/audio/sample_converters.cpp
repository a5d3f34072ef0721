// The filters between integer samples and floats.
#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>

#include "audio/chain.h"
#include "audio/sample.h"
#include "base/support/vectorize.h"

namespace kiv::audio {
namespace {

constexpr size_t kBlockBytes = 16;

// In-place conversion goes through a copy of this many samples, so that the loops see no overlap and vectorise.
constexpr size_t kRunLength = 256;

template <class Sample>
struct Scaling {
  static constexpr int kSpareBits = sizeof(Sample) == 4 ? 8 : 0;  // A float holds 24 bits.
  static constexpr int kHalfRange = 1 << (sizeof(Sample) * 8 - kSpareBits - 1);
  static constexpr float kOffset = std::is_signed_v<Sample> ? 0.0f : 1.0f;
  static constexpr float kToFloat = sizeof(Sample) == 4 ? std::bit_cast<float>(0x34000001) : 1.0f / kHalfRange;
  static constexpr float kFromFloat = kHalfRange - 1;

  static float toFloat(Sample sample) { return static_cast<float>(sample >> kSpareBits) * kToFloat - kOffset; }

  // The symmetric rule of whole blocks: full scale stops one step short of the lowest or highest value.
  static Sample fromFloat(float x) {
    // Clamping the bits maps NaN to 0 too, and vectorises where comparisons of floats, which may trap, do not.
    constexpr auto kOne = std::bit_cast<int32_t>(1.0f);
    constexpr auto kInfinity = std::bit_cast<int32_t>(std::numeric_limits<float>::infinity());
    const auto bits = std::bit_cast<int32_t>(x);
    const int32_t magnitude = bits & INT32_MAX;
    const int32_t is_number = -static_cast<int32_t>(magnitude <= kInfinity);
    const auto clamped = std::bit_cast<float>(((bits & INT32_MIN) | std::min(magnitude, kOne)) & is_number);
    return static_cast<Sample>(static_cast<int32_t>((clamped + kOffset) * kFromFloat) << kSpareBits);
  }

  // The rule outside whole blocks: full scale is the type's extreme.
  static Sample fromFloatToExtremes(float x) {
    if (x >= 1.0f) return std::numeric_limits<Sample>::max();
    if (x <= -1.0f) return std::numeric_limits<Sample>::min();
    return fromFloat(x);
  }
};

// From the end, since the output is wider.
template <class Sample>
KIV_VECTORIZED void widenInPlace(uint8_t* buffer, size_t count) {
  Sample run[kRunLength];
  while (count > 0) {
    const size_t length = std::min(count, kRunLength);
    count -= length;
    std::memcpy(run, buffer + count * sizeof(Sample), length * sizeof(Sample));
    for (size_t i = 0; i < length; ++i) storeSample(buffer, count + i, Scaling<Sample>::toFloat(run[i]));
  }
}

template <class Sample>
KIV_VECTORIZED void narrowBlocks(uint8_t* buffer, size_t first, size_t end) {
  float run[kRunLength];
  for (; first < end; first += kRunLength) {
    const size_t length = std::min(end - first, kRunLength);
    std::memcpy(run, buffer + first * sizeof(float), length * sizeof(float));
    for (size_t i = 0; i < length; ++i) storeSample(buffer, first + i, Scaling<Sample>::fromFloat(run[i]));
  }
}

template <class Sample>
void narrowSingly(uint8_t* buffer, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    storeSample(buffer, i, Scaling<Sample>::fromFloatToExtremes(loadSample<float>(buffer, i)));
  }
}

// Blocks start at the first aligned output sample, provided that its input is aligned too.
template <class Sample>
void narrowInPlace(uint8_t* buffer, size_t count) {
  constexpr size_t kBlockLength = kBlockBytes / sizeof(Sample);
  const auto is_aligned = [&](size_t offset) { return (std::bit_cast<uintptr_t>(buffer) + offset) % kBlockBytes == 0; };
  size_t head = 0;
  while (head < count && !is_aligned(head * sizeof(Sample))) ++head;
  const size_t tail = is_aligned(head * sizeof(float)) ? count - (count - head) % kBlockLength : head;

  narrowSingly<Sample>(buffer, 0, head);
  narrowBlocks<Sample>(buffer, head, tail);
  narrowSingly<Sample>(buffer, tail, count);
}

template <class Sample>
void convertToFloat(KIV_AudioCVT* cvt, KIV_AudioFormat) {
  widenInPlace<Sample>(cvt->buffer, bytesInChain(cvt) / sizeof(Sample));
  runNextFilter(cvt, bytesInChain(cvt) * sizeof(float) / sizeof(Sample), KIV_AUDIO_F32LSB);
}

template <class Sample>
void convertFromFloat(KIV_AudioCVT* cvt, KIV_AudioFormat) {
  constexpr KIV_AudioFormat kFormat = sizeof(Sample) * 8 | (std::is_signed_v<Sample> ? KIV_AUDIO_MASK_SIGNED : 0);
  narrowInPlace<Sample>(cvt->buffer, bytesInChain(cvt) / sizeof(float));
  runNextFilter(cvt, bytesInChain(cvt) * sizeof(Sample) / sizeof(float), kFormat);
}

constexpr KIV_AudioFilter KIV_AudioConvertS8ToF32 = convertToFloat<int8_t>;
constexpr KIV_AudioFilter KIV_AudioConvertU8ToF32 = convertToFloat<uint8_t>;
constexpr KIV_AudioFilter KIV_AudioConvertS16ToF32 = convertToFloat<int16_t>;
constexpr KIV_AudioFilter KIV_AudioConvertU16ToF32 = convertToFloat<uint16_t>;
constexpr KIV_AudioFilter KIV_AudioConvertS32ToF32 = convertToFloat<int32_t>;
constexpr KIV_AudioFilter KIV_AudioConvertF32ToS8 = convertFromFloat<int8_t>;
constexpr KIV_AudioFilter KIV_AudioConvertF32ToU8 = convertFromFloat<uint8_t>;
constexpr KIV_AudioFilter KIV_AudioConvertF32ToS16 = convertFromFloat<int16_t>;
constexpr KIV_AudioFilter KIV_AudioConvertF32ToU16 = convertFromFloat<uint16_t>;
constexpr KIV_AudioFilter KIV_AudioConvertF32ToS32 = convertFromFloat<int32_t>;

}  // namespace

SampleConverters KIV_ChooseSampleConverters(KIV_AudioFormat format) {
  switch (format & ~KIV_AUDIO_MASK_BIG_ENDIAN) {
    case KIV_AUDIO_S8: return {KIV_AudioConvertS8ToF32, KIV_AudioConvertF32ToS8};
    case KIV_AUDIO_U8: return {KIV_AudioConvertU8ToF32, KIV_AudioConvertF32ToU8};
    case KIV_AUDIO_S16LSB: return {KIV_AudioConvertS16ToF32, KIV_AudioConvertF32ToS16};
    case KIV_AUDIO_U16LSB: return {KIV_AudioConvertU16ToF32, KIV_AudioConvertF32ToU16};
    default: return {KIV_AudioConvertS32ToF32, KIV_AudioConvertF32ToS32};
  }
}

}  // namespace kiv::audio
