/*
 * Checks how a conversion chain is planned, what it refuses, and which samples come out for
 * changes of format, channel count and rate. A chain is built from two layouts, which fixes its
 * filters, buffer multiplier and length ratio; running it then needs a buffer and a length. The
 * sample tests convert known input and compare the output exactly, or within a tolerance after
 * several conversions. The channel tests feed one-channel impulses through a pair of layouts and
 * read the mixing gains from the result.
 */
#include <climits>
#include <limits>
#include <numeric>

#include "audio/signals.h"

namespace kiv::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

constexpr Layout kMono = floatLayout(1);
// Takes its rate from kMono, so a conversion between the two changes the sample format and never
// resamples.
constexpr Layout mono(KIV_AudioFormat format) { return {format, 1, kMono.rate}; }

// The multiplier covers the largest size on the way, the ratio the final size. From U8 mono to S16
// stereo, floats take 4 times the bytes and the second channel doubles that to 8; going down to 16
// bits leaves 4. A fractional growth rounds up: 1.5 needs a multiplier of 2.
TEST(Chain, PlansItsFiltersAndBuffer) {
  const struct {
    Layout from, to;
    int filters, multiplier;
    double ratio;
  } cases[] = {
      {{KIV_AUDIO_S16LSB, 2, 48000}, {KIV_AUDIO_S16LSB, 2, 48000}, 0, 1, 1},
      {{KIV_AUDIO_S16LSB, 2, 48000}, {KIV_AUDIO_S16MSB, 2, 48000}, 1, 1, 1},
      {{KIV_AUDIO_U8, 1, 22050}, {KIV_AUDIO_S16LSB, 2, 22050}, 3, 8, 4},
      {floatLayout(2), floatLayout(3), 1, 2, 1.5},
      {floatLayout(2, 48000), floatLayout(1, 12000), 2, 2, 0.125},
      {{KIV_AUDIO_U16MSB, 1, 8000}, {KIV_AUDIO_S32MSB, 2, 20000}, 6, 24, 10},
      {floatLayout(1, 4194302), floatLayout(1, 2097151), 1, 2, 0.5},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    KIV_AudioCVT chain;
    // The result is 1 when there is work to do and 0 when the layouts already match, so 0 is no
    // failure.
    EXPECT_EQ(build(&chain, row.from, row.to), row.filters > 0);
    EXPECT_EQ(int{chain.needed}, row.filters > 0);
    EXPECT_EQ(int{chain.filter_index}, row.filters);
    EXPECT_EQ(int{chain.length_multiplier}, row.multiplier);
    EXPECT_EQ(double{chain.length_ratio}, row.ratio);
    // Forty frames keep the expected size whole in all rows: 320 bytes of stereo floats at ratio
    // 0.125 give 40 bytes, which is 10 mono frames.
    const Bytes input(row.from.frameBytes() * 40);
    EXPECT_EQ(convert<uint8_t>(row.from, row.to, input).size(), input.size() * row.ratio);
  }
}

// Most rows are wrong in two ways, and the text shows which check comes first: formats, then
// channels, then rates that are not positive, then rates that are too high, with the source before
// the destination at each stage.
TEST(Chain, RefusesBadLayoutsAsStreamsDo) {
  const struct {
    Layout from, to;
    const char* text;
  } cases[] = {
      {mono(0x1008), mono(0), "Invalid source format"},
      {floatLayout(9), mono(0x0020), "Invalid destination format"},
      {floatLayout(9), floatLayout(9), "Invalid source channels"},
      {floatLayout(1, 0), floatLayout(9), "Invalid destination channels"},
      {floatLayout(1, 0), floatLayout(1, 0), "Source rate is equal to or less than zero"},
      {floatLayout(1, INT_MAX), floatLayout(1, 0), "Destination rate is equal to or less than zero"},
      {kMono, floatLayout(1, INT_MIN), "Destination rate is equal to or less than zero"},
      {floatLayout(1, 4194303), floatLayout(1, 4194303), "Source rate is too high"},
      {kMono, floatLayout(1, 4194303), "Destination rate is too high"},
  };
  KIV_AudioCVT chain;
  for (const auto& row : cases) {
    EXPECT_FAILS(build(&chain, row.from, row.to), -1, row.text);
    EXPECT_FAILS(newStream(row.from, row.to).get(), nullptr, row.text);
  }
  EXPECT_FAILS(build(&chain, floatLayout(0), kMono), -1, "Invalid source channels");
  EXPECT_FAILS(build(nullptr, kMono, kMono), -1, invalid("cvt"));
  // These channel counts are refused here because the rate changes too; at one rate, the plan from
  // 2 to 3 channels above succeeds.
  for (const int channels : {3, 5, 7}) {
    EXPECT_FAILS(build(&chain, kMono, floatLayout(channels, 8000)), -1, "No conversion available for these rates");
  }
}

TEST(Chain, RefusesBadBuffers) {
  KIV_AudioCVT chain;
  ASSERT_EQ(build(&chain, mono(KIV_AUDIO_U8), floatLayout(2, 8000)), 1);
  EXPECT_FAILS(KIV_ConvertAudio(nullptr), -1, invalid("cvt"));
  EXPECT_FAILS(KIV_ConvertAudio(&chain), -1, "No buffer allocated for conversion");
  uint8_t byte = 0;
  // A single byte is enough, since the calls below must fail, or find nothing to convert, before
  // they touch samples.
  chain.buffer = &byte;
  chain.length = -1;
  EXPECT_FAILS(KIV_ConvertAudio(&chain), -1, invalid("len"));
  // Each byte becomes a 4-byte float and then a stereo pair, so the size needed for this length no
  // longer fits an int.
  chain.length = INT_MAX / 4;
  EXPECT_FAILS(KIV_ConvertAudio(&chain), -1, kOutOfMemory);
  chain.length = 0;
  EXPECT_EQ(KIV_ConvertAudio(&chain), 0);
  EXPECT_EQ(int{chain.converted_length}, 0);
}

template <class Sample>
void expectEveryValueToFloat(KIV_AudioFormat format, float scale, float offset) {
  // Holds one element for each value of the type, 256 or 65536. For signed types the count wraps
  // from the maximum to the minimum, so negative values are covered as well.
  std::vector<Sample> input(size_t{1} << 8 * sizeof(Sample));
  std::iota(input.begin(), input.end(), Sample{});
  input.push_back(1);  // So that the last run is a short one.
  Floats expected;
  // For example, the U8 value 255 gives 255 / 128 - 1 = 0.9921875, and the S8 value -128 gives
  // exactly -1.
  for (const Sample sample : input) expected.push_back(sample / scale - offset);
  EXPECT_EQ(convert<float>(mono(format), kMono, input), expected);
  EXPECT_EQ(convert<float>(mono(format), kMono, input, 1), expected);
}

TEST(SampleConversion, IntegersBecomeFloats) {
  expectEveryValueToFloat<int8_t>(KIV_AUDIO_S8, 128, 0);
  expectEveryValueToFloat<uint8_t>(KIV_AUDIO_U8, 128, 1);
  expectEveryValueToFloat<int16_t>(KIV_AUDIO_S16LSB, 32768, 0);
  expectEveryValueToFloat<uint16_t>(KIV_AUDIO_U16LSB, 32768, 1);
  // The next float above 2^-23. A 32-bit sample loses its low 8 bits, rounding down, before it is
  // scaled: 255 becomes 0, 256 becomes one step and -1 becomes minus one step. With this step
  // INT_MAX rounds to exactly 1.
  constexpr float kStep = 0x1.000002p-23f;
  EXPECT_THAT(convert<float>(mono(KIV_AUDIO_S32LSB), kMono, std::vector<int32_t>{255, 256, -1, INT_MAX, INT_MIN}),
              ElementsAre(0, kStep, -kStep, 8388607 * kStep, -8388608 * kStep));
}

// The floats below, as whole blocks give them and as single samples do.
template <class Sample>
void expectFromFloat(KIV_AudioFormat format, const std::vector<Sample>& in_blocks, const std::vector<Sample>& singly) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const Floats values = {0, 0.5f, -0.5f, 1, -1, 7, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
  // As many samples as fill 16 bytes. The input is 40 such blocks and 3 samples more, too few for
  // another block at any sample size, so the tail must show the values of single samples.
  constexpr size_t kBlock = 16 / sizeof(Sample);
  for (size_t i = 0; i < values.size(); ++i) {
    const Floats input(40 * kBlock + 3, values[i]);
    std::vector<Sample> expected(40 * kBlock, in_blocks[i]);
    expected.resize(input.size(), singly[i]);
    EXPECT_EQ(convert<Sample>(kMono, mono(format), input), expected) << values[i];
    EXPECT_THAT(convert<Sample>(kMono, mono(format), input, 1), Each(singly[i])) << values[i];
  }
}

// Blocks and single samples differ at the limits: -1 becomes -127 in an S8 block but -128 singly.
// Fractions are cut off, so 0.5 * 127 = 63.5 gives 63, and NaN gives the same value as silence.
TEST(SampleConversion, FloatsBecomeIntegersAndClampByBlockOrSingly) {
  expectFromFloat<int8_t>(KIV_AUDIO_S8, {0, 63, -63, 127, -127, 127, -127, 0}, {0, 63, -63, 127, -128, 127, -128, 0});
  expectFromFloat<uint8_t>(KIV_AUDIO_U8, {127, 190, 63, 254, 0, 254, 0, 127}, {127, 190, 63, 255, 0, 255, 0, 127});
  expectFromFloat<int16_t>(KIV_AUDIO_S16LSB, {0, 16383, -16383, 32767, -32767, 32767, -32767, 0},
                           {0, 16383, -16383, 32767, -32768, 32767, -32768, 0});
  expectFromFloat<uint16_t>(KIV_AUDIO_U16LSB, {32767, 49150, 16383, 65534, 0, 65534, 0, 32767},
                            {32767, 49150, 16383, 65535, 0, 65535, 0, 32767});
  // A float is scaled to 24 bits and then moved up by 8, so full scale in a block ends 255 short
  // of INT_MAX, which single samples do reach.
  constexpr int32_t kHalf = 4194303 * 256, kFull = 8388607 * 256;
  expectFromFloat<int32_t>(KIV_AUDIO_S32LSB, {0, kHalf, -kHalf, kFull, -kFull, kFull, -kFull, 0},
                           {0, kHalf, -kHalf, INT_MAX, INT_MIN, INT_MAX, INT_MIN, 0});
}

TEST(SampleConversion, EveryFormatReachesEveryOther) {
  const Floats sound = noise(601);
  std::vector<KIV_AudioFormat> formats;
  // The iteration keeps its position outside the loop and ends with 0, so the formats are gathered
  // before any conversion runs.
  for (auto format = KIV_AudioFormatFirst(KIV_AUDIO_U8); format; format = KIV_AudioFormatNext()) {
    formats.push_back(format);
  }
  ASSERT_EQ(formats.size(), 10u);
  for (const KIV_AudioFormat from : formats) {
    for (const KIV_AudioFormat to : formats) {
      const Bytes converted = convert<uint8_t>(mono(from), mono(to), convert<uint8_t>(kMono, mono(from), sound));
      // The coarser format sets the tolerance: 12 / 256 when either has 8 bits, 12 / 65536 for 16.
      // It stops at 24 bits, the precision of a float.
      const float tolerance = std::ldexp(12.0f, -std::min({audio::sampleBits(from), audio::sampleBits(to), 24}));
      EXPECT_THAT(convert<float>(mono(to), kMono, converted), Pointwise(FloatNear(tolerance), sound)) << from << to;
    }
  }
  // The odd third byte is half a sample; it passes through unswapped.
  EXPECT_THAT(convert<uint8_t>(mono(KIV_AUDIO_S16LSB), mono(KIV_AUDIO_S16MSB), Bytes{1, 2, 3}), ElementsAre(2, 1, 3));
  EXPECT_THAT(convert<uint8_t>(kMono, mono(KIV_AUDIO_F32MSB), Floats{1}), ElementsAre(0x3F, 0x80, 0, 0));
}

// What each input channel contributes, as one output frame for each.
Floats responseOf(int from, int to) {
  // An identity matrix, one frame for each input channel. The gain from channel `in` to channel
  // `out` is then at in * to + out in the result.
  Floats impulses(from * from);
  for (int channel = 0; channel < from; ++channel) impulses[channel * from + channel] = 1;
  return convert<float>(floatLayout(from), floatLayout(to), impulses);
}

TEST(ChannelConversion, KeepsOrMixesSpeakers) {
  EXPECT_THAT(convert<float>(kMono, floatLayout(2), Floats{1, -0.5f}), ElementsAre(1, 1, -0.5f, -0.5f));
  EXPECT_THAT(responseOf(1, 6), ElementsAre(1, 1, 0, 0, 0, 0));
  EXPECT_THAT(responseOf(2, 1), ElementsAre(0.5f, 0.5f));
  // The gains into the left output are 0.421, 0.359 and 0.22, which add up to 1.
  EXPECT_THAT(responseOf(4, 2), ElementsAre(0.421f, 0, 0, 0.421f, 0.359f, 0.22f, 0.22f, 0.359f));
  EXPECT_THAT(convert<float>(floatLayout(5), floatLayout(8), Floats{1, 2, 3, 4, 5}),
              ElementsAre(1, 2, 0, 3, 4, 5, 0, 0));
  EXPECT_THAT(convert<float>(floatLayout(8), floatLayout(7), Floats{1, 0, 0, 0, 1, 0, 0, 0}),
              ElementsAre(0.541f, 0, 0, 0, 0.288f, 0.459f, 0));
  // The NaN must stay in its own channel: multiplying it by a gain of zero would spread it to the
  // others.
  EXPECT_THAT(convert<float>(floatLayout(2), floatLayout(3), Floats{NAN, 1}), ElementsAre(testing::IsNan(), 1, 0));
}

TEST(ChannelConversion, EveryPairIsSymmetricLosesNoSpeakerAndCannotClip) {
  // For each channel, the one on the other side of the room.
  const std::vector<int> mirrors[] = {{0},
                                      {1, 0},
                                      {1, 0, 2},
                                      {1, 0, 3, 2},
                                      {1, 0, 2, 4, 3},
                                      {1, 0, 2, 3, 5, 4},
                                      {1, 0, 2, 3, 4, 6, 5},
                                      {1, 0, 2, 3, 5, 4, 7, 6}};
  for (int from = 1; from <= 8; ++from) {
    for (int to = 1; to <= 8; ++to) {
      SCOPED_TRACE(testing::Message() << from << " to " << to);
      const Floats response = responseOf(from, to);
      ASSERT_EQ(std::ssize(response), from * to);
      for (int in = 0; in < from; ++in) {
        // The gains of one input over all outputs; a sum near zero would mean that this speaker is
        // dropped.
        EXPECT_GT(std::reduce(response.begin() + in * to, response.begin() + (in + 1) * to), 0.1f);
        for (int out = 0; out < to; ++out) {
          // Swapping sides at both ends must not change the gain. From 4 to 2 channels, input 2 to
          // output 1 and input 3 to output 0 are both 0.22.
          EXPECT_EQ(response[in * to + out], response[mirrors[from - 1][in] * to + mirrors[to - 1][out]]);
        }
      }
      // Full scale on all inputs at once makes each output the sum of its gains, which may exceed
      // 1 by no more than 0.0021.
      EXPECT_THAT(convert<float>(floatLayout(from), floatLayout(to), Floats(from, 1)), Each(testing::Le(1.0021f)));
    }
  }
}

}  // namespace
}  // namespace kiv::test
