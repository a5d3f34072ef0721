#include <cfloat>
#include <climits>

#include "audio/signals.h"

namespace kiv::test {
namespace {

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
  Bytes bytes = as<uint8_t>(std::vector<Sample>(131, sample));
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
      KIV_MixAudioFormat(&bytes[1], &bufferOf(mix.source, format)[1], format, bytes.size() - 2, mix.volume);
      EXPECT_EQ(bytes, bufferOf(mix.sum, format)) << std::hex << format << " row " << &mix - mixes.begin();
    }
  }
}

TEST(Mixer, ScalesTowardZeroAndSaturates) {
  expectMixes<int16_t>({KIV_AUDIO_S16LSB, KIV_AUDIO_S16MSB}, {{30000, 10000, 128, 32767},
                                                              {-30000, -10000, 128, -32768},
                                                              {0, 3, 64, 1},
                                                              {0, -3, 64, -1},
                                                              {5, 1000, 0, 5},
                                                              {5, 1000, -128, -995},
                                                              {-10000, 20000, 256, 30000},
                                                              {0, 20000, 256, 32767},
                                                              {0, -32768, INT_MIN, 32767}});
  expectMixes<uint16_t>({KIV_AUDIO_U16LSB, KIV_AUDIO_U16MSB},
                        {{258, 32768, 128, 258}, {258, 32765, 64, 257}, {60000, 60000, 128, 65535}, {9, 0, 128, 0}});
  expectMixes<uint8_t>({KIV_AUDIO_U8}, {{200, 200, 128, 255}, {10, 0, 128, 0}, {10, 228, 256, 210}});
  expectMixes<int8_t>({KIV_AUDIO_S8}, {{100, 100, 128, 127}, {-100, -100, 128, -128}, {-100, 100, 256, 100}});
  expectMixes<int32_t>({KIV_AUDIO_S32LSB, KIV_AUDIO_S32MSB},
                       {{1, INT_MAX, 128, INT_MAX}, {0, INT_MIN, INT_MAX, INT_MIN}, {1, 1 << 30, 32, (1 << 28) + 1}});
  expectMixes<float>({KIV_AUDIO_F32LSB, KIV_AUDIO_F32MSB},
                     {{0.75f, 1, 64, 1.25f}, {FLT_MAX, 1e35f, 128, FLT_MAX}, {0, -FLT_MAX, 128, -FLT_MAX}});
}

TEST(Mixer, LeavesAnUnknownFormatAlone) {
  uint8_t bytes[4] = {1, 2, 3, 4};
  KIV_MixAudioFormat(bytes, bytes, 0x0020, 4, 128);
  EXPECT_STREQ(KIV_GetError(), "KIV_MixAudioFormat(): unknown audio format");
  EXPECT_THAT(bytes, testing::ElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace kiv::test
