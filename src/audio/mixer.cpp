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

template <class Sample, std::endian Order = std::endian::little>
void mix(uint8_t* destination, const uint8_t* source, size_t length, int volume) {
  const size_t count = length / sizeof(Sample);
  if constexpr (std::is_floating_point_v<Sample>) {
    mixSamples<Sample, Order>(destination, source, count, static_cast<float>(volume));
  } else {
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
