/*
 * Checks KIV_MixAudioFormat, which adds a source buffer, scaled by volume / 128, to a destination
 * in place. One path mixes buffers of a single repeated value and compares them with sums worked
 * out by hand, including the bytes around them. The other mixes noise and compares it with a plain
 * 64-bit calculation for each integer format at many volumes. An unknown format must leave the
 * bytes as they were.
 */
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>

#include "audio/signals.h"

namespace kiv::test {
namespace {

// A row holds values in native byte order; expectMixes turns them into each format's order.
template <class Sample>
struct Mix {
  Sample destination;
  Sample source;
  int volume;
  Sample sum;
};

// Enough copies for a vector loop and its remainder, at an odd address, followed by bytes that must stay.
template <class Sample>
Bytes bufferOf(Sample sample, KIV_AudioFormat format) {
  // 131 leaves a remainder of 3 after groups of 4, 8, 16 or 32 samples.
  Bytes bytes = as<uint8_t>(std::vector<Sample>(131, sample));
  // Reversing the whole buffer swaps the bytes of each sample, and the changed order does not show
  // because all samples are equal.
  if (audio::isBigEndian(format)) std::ranges::reverse(bytes);
  bytes.insert(bytes.begin(), 7);
  bytes.resize(bytes.size() + sizeof(Sample), 7);
  return bytes;
}

template <class Sample>
void expectMixes(std::initializer_list<KIV_AudioFormat> formats, std::initializer_list<Mix<Sample>> mixes) {
  for (const KIV_AudioFormat format : formats) {
    for (const auto& mix : mixes) {
      Bytes bytes = bufferOf(mix.destination, format);
      // The length ends inside a sample: with 2-byte samples the buffer has 1 + 262 + 2 = 265
      // bytes, so 263 are passed, which is 131 samples and one byte. That odd byte must stay 7.
      KIV_MixAudioFormat(&bytes[1], &bufferOf(mix.source, format)[1], format, bytes.size() - 2, mix.volume);
      EXPECT_EQ(bytes, bufferOf(mix.sum, format)) << std::hex << format << " row " << &mix - mixes.begin();
    }
  }
}

TEST(Mixer, ScalesTowardZeroAndSaturates) {
  // Half of 3 is 1.5 and becomes 1, and -3 gives -1. Only the final sum is clamped: -10000 plus a
  // source doubled to 40000 is 30000, not 22767. A negative volume inverts the source.
  expectMixes<int16_t>({KIV_AUDIO_S16LSB, KIV_AUDIO_S16MSB}, {{30000, 10000, 128, 32767},
                                                              {-30000, -10000, 128, -32768},
                                                              {0, 3, 64, 1},
                                                              {0, -3, 64, -1},
                                                              {5, 1000, 0, 5},
                                                              {5, 1000, -128, -995},
                                                              {-10000, 20000, 256, 30000},
                                                              {0, 20000, 256, 32767},
                                                              {0, -32768, INT_MIN, 32767}});
  // Unsigned samples are centred first: 32765 is -3, which at half volume takes 1 from 258. A
  // source of 32768 is silence.
  expectMixes<uint16_t>({KIV_AUDIO_U16LSB, KIV_AUDIO_U16MSB},
                        {{258, 32768, 128, 258}, {258, 32765, 64, 257}, {60000, 60000, 128, 65535}, {9, 0, 128, 0}});
  expectMixes<uint8_t>({KIV_AUDIO_U8}, {{200, 200, 128, 255}, {10, 0, 128, 0}, {10, 228, 256, 210}});
  expectMixes<int8_t>({KIV_AUDIO_S8}, {{100, 100, 128, 127}, {-100, -100, 128, -128}, {-100, 100, 256, 100}});
  expectMixes<int32_t>({KIV_AUDIO_S32LSB, KIV_AUDIO_S32MSB},
                       {{1, INT_MAX, 128, INT_MAX}, {0, INT_MIN, INT_MAX, INT_MIN}, {1, 1 << 30, 32, (1 << 28) + 1}});
  expectMixes<float>({KIV_AUDIO_F32LSB, KIV_AUDIO_F32MSB},
                     {{0.75f, 1, 64, 1.25f}, {FLT_MAX, 1e35f, 128, FLT_MAX}, {0, -FLT_MAX, 128, -FLT_MAX}});
}

// Each sample in 64-bit arithmetic: the source centred, scaled toward zero, added and clamped.
template <class Sample>
void expectSampleBySample(KIV_AudioFormat format) {
  using Limits = std::numeric_limits<Sample>;
  // The value of silence: 0 for signed samples, 128 for uint8_t and 32768 for uint16_t.
  constexpr int64_t kCentre = Limits::is_signed ? 0 : int64_t{Limits::max()} / 2 + 1;
  const bool big_endian = audio::isBigEndian(format);
  std::minstd_rand random(format);
  std::vector<Sample> destination(1001), source(1001);
  for (auto* samples : {&destination, &source}) {  // Noise, with the extremes at different places in each.
    // The generator stays below 2^31, so without the multiplication no 32-bit sample would be
    // negative.
    for (Sample& sample : *samples) sample = static_cast<Sample>(random() * 2654435761u);
    std::ranges::copy(std::initializer_list<Sample>{Limits::min(), Limits::max(), 0, 1, static_cast<Sample>(-1)},
                      samples->begin() + (samples == &source ? 5 : 0));
  }
  const auto bytesOf = [&](const std::vector<Sample>& samples) {
    Bytes bytes = as<uint8_t>(samples);
    if (big_endian) std::ranges::reverse(bytes);  // Each sample swapped, and their order too, which a mix ignores.
    return bytes;
  };
  // 32767 and 32768 lie on either side of the largest volume that fits a signed 16-bit number.
  for (const int volume : {1, 3, 64, 96, 127, 128, 129, 256, 32767, 32768, -1, -128, -129, INT_MAX, INT_MIN}) {
    Bytes mixed = bytesOf(destination);
    KIV_MixAudioFormat(mixed.data(), bytesOf(source).data(), format, static_cast<uint32_t>(mixed.size()), volume);
    std::vector<Sample> expected(destination.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      // The product reaches at most 2^62, so it fits. Division rounds toward zero, where a right
      // shift would turn -1.5 into -2.
      const int64_t scaled = (source[i] - kCentre) * volume / KIV_MIX_MAXVOLUME;
      expected[i] = static_cast<Sample>(std::clamp<int64_t>(destination[i] + scaled, Limits::min(), Limits::max()));
    }
    EXPECT_EQ(mixed, bytesOf(expected)) << std::hex << format << std::dec << " at volume " << volume;
  }
}

// The float formats have rows in the table test instead, since the reference calculation is in
// integers.
TEST(Mixer, AddsEachSampleAtAnyVolume) {
  expectSampleBySample<uint8_t>(KIV_AUDIO_U8);
  expectSampleBySample<int8_t>(KIV_AUDIO_S8);
  for (const KIV_AudioFormat format : {KIV_AUDIO_U16LSB, KIV_AUDIO_U16MSB}) expectSampleBySample<uint16_t>(format);
  for (const KIV_AudioFormat format : {KIV_AUDIO_S16LSB, KIV_AUDIO_S16MSB}) expectSampleBySample<int16_t>(format);
  for (const KIV_AudioFormat format : {KIV_AUDIO_S32LSB, KIV_AUDIO_S32MSB}) expectSampleBySample<int32_t>(format);
}

TEST(Mixer, LeavesAnUnknownFormatAlone) {
  uint8_t bytes[4] = {1, 2, 3, 4};
  // Mixing the array into itself at full volume would change it if the format were accepted.
  KIV_MixAudioFormat(bytes, bytes, 0x0020, 4, 128);
  EXPECT_STREQ(KIV_GetError(), "KIV_MixAudioFormat(): unknown audio format");
  EXPECT_THAT(bytes, testing::ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace kiv::test
