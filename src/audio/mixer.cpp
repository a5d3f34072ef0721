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

// The fast paths below take a volume of at most unity, where a scaled sample keeps its width, so that every step stays
// in the sample's width and a vector holds as many samples as it can. They scale the magnitude of the source sample,
// from 0 to 2^(bits - 1), and add it to the destination sample or take it away. Taking away is adding to the ones'
// complement and complementing the sum, since x -> ~x turns the signed range and so its clamp upside down.

struct AtUnity {
  template <class Unsigned>
  Unsigned operator()(Unsigned magnitude) const {
    return magnitude;
  }
};

// magnitude * volume / KIV_MIX_MAXVOLUME rounded down, for 0 < volume < KIV_MIX_MAXVOLUME: the high half of its product
// with a fraction below 1.
template <class Unsigned>
struct BelowUnity {
  using Product = std::conditional_t<sizeof(Unsigned) == 4, uint64_t, uint32_t>;
  static constexpr int kBits = std::numeric_limits<Unsigned>::digits;
  static constexpr int kVolumeBits = std::countr_zero(unsigned{KIV_MIX_MAXVOLUME});
  static_assert(std::has_single_bit(unsigned{KIV_MIX_MAXVOLUME}));

  explicit BelowUnity(int volume)
      : fraction(static_cast<Unsigned>(static_cast<Unsigned>(volume) << (kBits - kVolumeBits))) {}

  Unsigned operator()(Unsigned magnitude) const {
    return static_cast<Unsigned>(Product{magnitude} * fraction >> kBits);
  }

  Unsigned fraction;  // In units of 2^-kBits.
};

// Unsigned samples are mixed as signed ones with the top bit flipped, which moves their centre to zero and their range
// onto the signed one.
template <class Sample, std::endian Order, class Scale>
KIV_VECTORIZED void addScaled(uint8_t* destination, const uint8_t* source, size_t count, Scale scale) {
  using Signed = std::make_signed_t<Sample>;
  using Unsigned = std::make_unsigned_t<Sample>;
  constexpr int kSignBit = std::numeric_limits<Unsigned>::digits - 1;
  constexpr auto kFlip = static_cast<Unsigned>(std::is_signed_v<Sample> ? 0 : Unsigned{1} << kSignBit);
  constexpr auto kTop = static_cast<Unsigned>(std::numeric_limits<Signed>::max());
  const auto load = [](const uint8_t* samples, size_t i) {
    return static_cast<Unsigned>(inOrder<Sample, Order>(loadSample<Sample>(samples, i)) ^ kFlip);
  };
  for (size_t i = 0; i < count; ++i) {
    const Unsigned added = load(source, i);
    const auto complement = static_cast<Unsigned>(static_cast<Signed>(added) >> kSignBit);  // All ones below zero.
    const Unsigned scaled = scale(static_cast<Unsigned>((added ^ complement) - complement));
    // Clamps first, so that the sum stays in range. Where scaled is 2^(bits - 1), `highest` wraps to the true -1.
    const auto to = static_cast<Signed>(load(destination, i) ^ complement);
    const auto highest = static_cast<Signed>(kTop - scaled);
    const auto sum = static_cast<Unsigned>(static_cast<Unsigned>(std::min(to, highest)) + scaled);
    storeSample(destination, i, inOrder<Sample, Order>(static_cast<Sample>(sum ^ complement ^ kFlip)));
  }
}

template <class Sample, std::endian Order = std::endian::little>
void mix(uint8_t* destination, const uint8_t* source, size_t length, int volume) {
  const size_t count = length / sizeof(Sample);
  if constexpr (std::is_floating_point_v<Sample>) {
    mixSamples<Sample, Order>(destination, source, count, static_cast<float>(volume));
  } else {
    using Unsigned = std::make_unsigned_t<Sample>;
    if (volume == KIV_MIX_MAXVOLUME) return addScaled<Sample, Order>(destination, source, count, AtUnity{});
    if (volume > 0 && volume < KIV_MIX_MAXVOLUME) {
      return addScaled<Sample, Order>(destination, source, count, BelowUnity<Unsigned>(volume));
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
