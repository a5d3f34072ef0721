// Adds one buffer to another with a volume and saturation.
#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>
#include <utility>

#include "KIV_audio.h"
#include "audio/sample.h"
#include "base/support/failure.h"
#include "base/support/vectorize.h"

namespace kiv::audio {
namespace {

// `Wide` holds the product of a sample and the volume.
template <class Sample, class Wide>
Sample mixed(Sample destination, Sample source, Wide volume) {
  using Limits = std::numeric_limits<Sample>;
  if constexpr (std::is_floating_point_v<Sample>) {
    // A sum that overflows rounds to an infinity, which the clamp takes back.
    const float sum = destination + source * volume * (1.0f / KIV_MIX_MAXVOLUME);
    return std::clamp(sum, Limits::lowest(), Limits::max());
  } else {
    constexpr Wide kCentre = std::is_signed_v<Sample> ? 0 : Limits::max() / 2 + 1;
    const Wide sum = destination + (source - kCentre) * volume / KIV_MIX_MAXVOLUME;
    return static_cast<Sample>(std::min<Wide>(std::max<Wide>(sum, Limits::min()), Limits::max()));
  }
}

template <class Sample, std::endian Order>
Sample inOrder(Sample sample) {
  if constexpr (Order == std::endian::native) {
    return sample;
  } else if constexpr (std::is_floating_point_v<Sample>) {
    return std::bit_cast<float>(byteSwap(std::bit_cast<uint32_t>(sample)));
  } else {
    return byteSwap(sample);
  }
}

template <class Sample, std::endian Order, class Wide>
KIV_VECTORIZED void mixSamples(uint8_t* destination, const uint8_t* source, size_t count, Wide volume) {
  for (size_t i = 0; i < count; ++i) {
    const Sample sum = mixed(inOrder<Sample, Order>(loadSample<Sample>(destination, i)),
                             inOrder<Sample, Order>(loadSample<Sample>(source, i)), volume);
    storeSample(destination, i, inOrder<Sample, Order>(sum));
  }
}

// The fast paths below take a volume of at most unity, where a scaled sample keeps its width. So every step stays in
// the sample's width, and a vector holds as many samples as it can. `sign` is all ones for a source sample below zero,
// none above; a scaled sample has the sign of its source, or is 0.

// Clamping `to` first keeps the sum in range. Masks and unsigned sums vectorise in narrow lanes where std::clamp does
// not.
template <class Signed>
Signed addSaturated(Signed to, Signed added, Signed sign) {
  using Limits = std::numeric_limits<Signed>;
  using Unsigned = std::make_unsigned_t<Signed>;
  const auto low = static_cast<Signed>(static_cast<Unsigned>(Limits::min()) - static_cast<Unsigned>(added & sign));
  const auto high = static_cast<Signed>(static_cast<Unsigned>(Limits::max()) - static_cast<Unsigned>(added & ~sign));
  const Signed within = std::min(std::max(to, low), high);
  return static_cast<Signed>(static_cast<Unsigned>(within) + static_cast<Unsigned>(added));
}

struct AtUnity {
  template <class Signed>
  Signed operator()(Signed sample, Signed /*sign*/) const {
    return sample;
  }
};

// sample * volume / KIV_MIX_MAXVOLUME truncated toward zero, for 0 < volume < KIV_MIX_MAXVOLUME: the high half of the
// magnitude's product with a fraction below 1, given back its sign.
template <class Signed>
struct BelowUnity {
  using Unsigned = std::make_unsigned_t<Signed>;
  using Product = std::conditional_t<sizeof(Signed) == 4, uint64_t, uint32_t>;
  static constexpr int kBits = std::numeric_limits<Unsigned>::digits;
  static constexpr int kVolumeBits = std::countr_zero(unsigned{KIV_MIX_MAXVOLUME});
  static_assert(std::has_single_bit(unsigned{KIV_MIX_MAXVOLUME}));

  explicit BelowUnity(int volume) : fraction(static_cast<Unsigned>(volume << (kBits - kVolumeBits))) {}

  Signed operator()(Signed sample, Signed sign) const {
    const auto negative = static_cast<Unsigned>(sign);
    const auto magnitude = static_cast<Unsigned>((static_cast<Unsigned>(sample) ^ negative) - negative);
    const auto scaled = static_cast<Unsigned>(Product{magnitude} * fraction >> kBits);
    return static_cast<Signed>((scaled ^ negative) - negative);
  }

  Unsigned fraction;  // In units of 2^-kBits.
};

// Unsigned samples are mixed as signed ones with the top bit flipped, which moves their centre to zero and their range
// onto the signed one.
template <class Sample, std::endian Order, class Scale>
KIV_VECTORIZED void addScaled(uint8_t* destination, const uint8_t* source, size_t count, Scale scale) {
  using Signed = std::make_signed_t<Sample>;
  constexpr int kSignBit = std::numeric_limits<std::make_unsigned_t<Sample>>::digits - 1;
  constexpr auto kFlip = static_cast<Sample>(std::is_signed_v<Sample> ? 0 : Sample{1} << kSignBit);
  const auto load = [](const uint8_t* samples, size_t i) {
    return static_cast<Signed>(inOrder<Sample, Order>(loadSample<Sample>(samples, i)) ^ kFlip);
  };
  for (size_t i = 0; i < count; ++i) {
    const Signed added = load(source, i);
    const auto sign = static_cast<Signed>(added >> kSignBit);
    const Signed sum = addSaturated(load(destination, i), scale(added, sign), sign);
    storeSample(destination, i, inOrder<Sample, Order>(static_cast<Sample>(static_cast<Sample>(sum) ^ kFlip)));
  }
}

template <class Sample, std::endian Order = std::endian::little>
void mix(uint8_t* destination, const uint8_t* source, size_t length, int volume) {
  const size_t count = length / sizeof(Sample);
  if constexpr (std::is_floating_point_v<Sample>) {
    mixSamples<Sample, Order>(destination, source, count, static_cast<float>(volume));
  } else {
    using Signed = std::make_signed_t<Sample>;
    if (volume == KIV_MIX_MAXVOLUME) return addScaled<Sample, Order>(destination, source, count, AtUnity{});
    if (volume > 0 && volume < KIV_MIX_MAXVOLUME) {
      return addScaled<Sample, Order>(destination, source, count, BelowUnity<Signed>(volume));
    }
    if constexpr (sizeof(Sample) <= 2) {
      // Any sane volume keeps the product within 32 bits, which is several times faster.
      if (std::in_range<int16_t>(volume)) return mixSamples<Sample, Order>(destination, source, count, volume);
    }
    mixSamples<Sample, Order>(destination, source, count, int64_t{volume});
  }
}

struct Mixer {
  KIV_AudioFormat format;
  void (*mix)(uint8_t* destination, const uint8_t* source, size_t length, int volume);
};

constexpr Mixer kMixers[] = {
    {KIV_AUDIO_U8, mix<uint8_t>},      {KIV_AUDIO_S8, mix<int8_t>},
    {KIV_AUDIO_U16LSB, mix<uint16_t>}, {KIV_AUDIO_U16MSB, mix<uint16_t, std::endian::big>},
    {KIV_AUDIO_S16LSB, mix<int16_t>},  {KIV_AUDIO_S16MSB, mix<int16_t, std::endian::big>},
    {KIV_AUDIO_S32LSB, mix<int32_t>},  {KIV_AUDIO_S32MSB, mix<int32_t, std::endian::big>},
    {KIV_AUDIO_F32LSB, mix<float>},    {KIV_AUDIO_F32MSB, mix<float, std::endian::big>},
};

}  // namespace
}  // namespace kiv::audio

void KIV_MixAudioFormat(uint8_t* dst, const uint8_t* src, KIV_AudioFormat format, uint32_t len, int volume) {
  if (volume == 0) return;
  for (const auto& mixer : kiv::audio::kMixers) {
    if (mixer.format == format) return mixer.mix(dst, src, len, volume);
  }
  kiv::fail("KIV_MixAudioFormat(): unknown audio format");
}
