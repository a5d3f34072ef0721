/*
 * Checks the built-in resampler against slow references. filterAt recomputes its filter table from
 * the formula, and resampleSlowly uses that table to sum over the whole input for each output
 * frame. Streams must come close to that sum, and chains must equal the streams exactly. Further
 * tests cover doubled rates, the noise on a tone and memory use.
 */
#include "audio/resampler.h"

#include "audio/signals.h"
#include "audio/sinc_filter.h"

namespace kiv::test {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// The filter at a distance in table steps, from the C++ library's own functions.
double filterAt(int step) {
  // sin(x) / x would be 0 / 0 here; its limit is 1.
  if (step == 0) return 1;
  const double beta = 7.85726;
  // The window runs one step behind the sine, so it is still 1 at step 1. Beyond step 2561 the
  // square root would have no real value.
  const double r = (step - 1) / 2560.0;
  const double x = std::numbers::pi * step / 512;
  return std::cyl_bessel_i(0, beta * std::sqrt(1 - r * r)) / std::cyl_bessel_i(0, beta) * std::sin(x) / x;
}

// One sum over all input frames for each output frame.
Floats resampleSlowly(const Floats& input, int channels, int from, int to) {
  const int64_t input_frames = std::ssize(input) / channels;
  Floats output(input_frames * to / from * channels);
  for (int64_t i = 0; i < std::ssize(output); ++i) {
    double sum = 0;
    for (int64_t frame = 0; frame < input_frames; ++frame) {
      // The distance from the output frame to this input frame, at 512 steps per input frame. From
      // 44100 to 48000 Hz, output frame 1 lies at 0.91875, which is 41.6 steps from input frame 1,
      // so entries 41 and 42 are blended with a weight of 0.6.
      const double steps = std::abs(static_cast<double>(i / channels) * from / to - frame) * 512;
      // The filter ends five input frames away. Stopping here also keeps step + 1 within the
      // table.
      if (steps >= 2560) continue;
      const auto step = static_cast<size_t>(steps);
      const auto& filter = audio::KIV_ResamplerFilter;
      sum += input[frame * channels + i % channels] * std::lerp(filter[step], filter[step + 1], steps - step);
    }
    output[i] = static_cast<float>(sum);
  }
  return output;
}

TEST(Resampler, FilterIsAKaiserWindowedSinc) {
  for (int step = 0; step <= audio::kFilterSteps; ++step) {
    ASSERT_NEAR(audio::KIV_ResamplerFilter[step], filterAt(step), 1e-7) << step;
  }
}

TEST(Resampler, InterpolatesEveryChannelCountInChainsAndStreams) {
  for (const auto& [from, to] : {std::pair{44100, 48000}, {48000, 44100}, {8000, 44101}, {48000, 8000}}) {
    for (int channels = 1; channels <= 8; ++channels) {
      SCOPED_TRACE(testing::Message() << from << " to " << to << " Hz, " << channels);
      const Floats input = noise(60 * channels);
      const Floats expected = resampleSlowly(input, channels, from, to);
      Floats output =
          streamed(newStream(floatLayout(channels, from), floatLayout(channels, to)), input, channels, {60});
      // A stream may round its last frame up where the reference rounds down, so the extra is cut
      // off before comparing.
      ASSERT_GE(output.size(), expected.size());
      output.resize(expected.size());
      EXPECT_THAT(output, Pointwise(FloatNear(1e-6f), expected));
      if (channels == 1 || channels % 2 == 0) {
        // The chain runs one byte past an aligned address, and must still give the same floats.
        EXPECT_EQ(convert<float>(floatLayout(channels, from), floatLayout(channels, to), input, 1), output);
      }
    }
  }
}

TEST(Resampler, DoublingTheRateKeepsEveryInputFrame) {
  const Floats input = noise(100);
  const Floats output = convert<float>(floatLayout(1, 22050), floatLayout(1, 44100), input);
  ASSERT_EQ(output.size(), 200u);
  // Every second output frame falls on an input frame, where the filter is 1 for that frame and
  // practically 0 for its neighbours.
  for (size_t i = 0; i < input.size(); ++i) EXPECT_NEAR(output[2 * i], input[i], 1e-7);
}

TEST(Resampler, KeepsAToneClean) {
  const Floats output = streamed(newStream(floatLayout(1, 44100), floatLayout(1)), tone(44100, 44100), 1, {1000});
  ASSERT_EQ(output.size(), 48000u);
  // 80 decibels put the error at a ten-thousandth of the tone, across all the borders between
  // chunks.
  EXPECT_GE(toneToNoise(output, 48000), 80);
}

TEST(Resampler, ChainsAllocateNothingEvenAtTheSteepestRatio) {
  const AllocationCounter allocations;
  // 1048575 frames * 5 / 4194302 is 1.25, so one frame comes out. It lies on the first input frame
  // and takes its 0.5 unchanged.
  Floats input(4194302 / 4);
  input[0] = 0.5f;
  EXPECT_THAT(convert<float>(floatLayout(1, 4194302), floatLayout(1, 5), input), testing::ElementsAre(0.5f));
  EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace kiv::test
