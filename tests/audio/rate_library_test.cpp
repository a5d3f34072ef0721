/*
 * Checks resampling through libsamplerate, which a hint selects in place of the built-in
 * resampler. startWithMode restarts audio under a given mode, and chains and streams built after
 * that use the chosen converter. The tests compare quality, exact frame counts and error texts,
 * and convert once more after audio has stopped.
 */
#include "audio/rate_library.h"

#include <samplerate.h>

#include "audio/signals.h"

namespace kiv::test {
namespace {

using audio::RateLibraryData;

// Equal size and equal offsets let the program's own struct stand for SRC_DATA. If the two drift
// apart, the build stops here.
static_assert(sizeof(RateLibraryData) == sizeof(SRC_DATA));
static_assert(offsetof(RateLibraryData, output_frames_gen) == offsetof(SRC_DATA, output_frames_gen));
static_assert(offsetof(RateLibraryData, src_ratio) == offsetof(SRC_DATA, src_ratio));

class RateLibrary : public testing::Test {
 protected:
  static void startWithMode(const char* mode) {
    // The hint lasts only for this call, so the mode has to be read while audio starts.
    const ScopedHint hint("KIV_AUDIO_RESAMPLING_MODE", mode);
    ASSERT_EQ(KIV_AudioInit("dummy"), 0);
  }
  ~RateLibrary() override { KIV_Quit(); }

  static constexpr Layout kFrom = floatLayout(1, 44100);
  static constexpr Layout kTo = floatLayout(1, 48000);
  const Floats tone_ = tone(44100, 4410);
};

TEST_F(RateLibrary, IsChosenByTheMode) {
  constexpr int kBuiltIn = -1;
  // A digit counts by itself at the start, as in "1x", but a word must match as a whole: "faster"
  // is not "fast". Case is ignored.
  const std::pair<const char*, int> modes[] = {{"1x", SRC_SINC_FASTEST},
                                               {"medium", SRC_SINC_MEDIUM_QUALITY},
                                               {"Best", SRC_SINC_BEST_QUALITY},
                                               {"4", SRC_LINEAR},
                                               {"0", kBuiltIn},
                                               {"default", kBuiltIn},
                                               {"faster", kBuiltIn},
                                               {"", kBuiltIn}};
  for (const auto& [mode, type] : modes) {
    startWithMode(mode);
    const audio::RateLibrary& library = audio::chosenRateLibrary();
    EXPECT_EQ(library.isLoaded() ? library.converter_type : kBuiltIn, type) << mode;
  }
}

TEST_F(RateLibrary, ServesChainsAndStreams) {
  // In decibels. The built-in resampler's own test asks for just 80, so this tells which of the
  // two did the work.
  constexpr double kBeyondTheBuiltIn = 110;
  startWithMode("medium");
  EXPECT_GT(toneToNoise(convert<float>(kFrom, kTo, tone_), kTo.rate), kBeyondTheBuiltIn);
  const auto stream = newStream(kFrom, kTo);
  // One stream serves all three passes, so a flush must leave it ready for a new sound. Each pass
  // turns 4410 frames into 4410 * 48000 / 44100 = 4800.
  for (const size_t chunk : {100, 4410, 1000}) {
    const Floats output = streamed(stream, tone_, 1, {chunk});
    EXPECT_EQ(output.size(), 4800u);
    EXPECT_GT(toneToNoise(output, kTo.rate), kBeyondTheBuiltIn);
  }
}

TEST_F(RateLibrary, LosesNoFrameInAnyMode) {
  for (const char* mode : {"fast", "best", "linear"}) {
    startWithMode(mode);
    // 1023 stereo frames times 6 are 6138 frames, or 12276 samples.
    EXPECT_EQ(streamed(newStream(floatLayout(2, 8000), floatLayout(2)), noise(2046), 2, {7, 600}).size(), 12276u);
    // 3001 frames divided by 3 are rounded up to 1001, or 3003 samples.
    EXPECT_EQ(streamed(newStream(floatLayout(3), floatLayout(3, 16000)), noise(9003), 3, {999}).size(), 3003u);
  }
}

TEST_F(RateLibrary, FailuresAreReported) {
  startWithMode("fast");
  // From 100 to 48000 Hz the ratio is 480, above the limit of 256. Building still succeeds, and
  // the error comes with the first conversion.
  const Layout too_slow = floatLayout(1, 100);
  const std::string reason = "() failed: SRC ratio outside [1/256, 256] range.";
  KIV_AudioCVT chain;
  ASSERT_EQ(build(&chain, too_slow, kTo), 1);
  Floats buffer(chain.length_multiplier);
  chain.buffer = reinterpret_cast<uint8_t*>(buffer.data());
  chain.length = sizeof(float);
  EXPECT_FAILS(KIV_ConvertAudio(&chain), -1, "src_simple" + reason);

  const auto stream = newStream(too_slow, kTo);
  EXPECT_FAILS(put(stream, Floats(600)), -1, "src_process" + reason);
  // A single sample is merely kept, so its failure waits for the flush. That flush also drops it,
  // and the next one has nothing left to convert.
  ASSERT_EQ(put(stream, Floats(1)), 0);
  EXPECT_FAILS(KIV_AudioStreamFlush(stream.get()), -1, "src_process" + reason);
  EXPECT_EQ(KIV_AudioStreamFlush(stream.get()), 0);
}

TEST_F(RateLibrary, ChainsAndStreamsOutliveAudio) {
  startWithMode("fast");
  const auto stream = newStream(kFrom, kTo);
  KIV_AudioCVT chain;
  ASSERT_EQ(build(&chain, kFrom, kTo), 1);
  // The chain and the stream have to keep working with the converter they were built with.
  KIV_AudioQuit();

  EXPECT_EQ(streamed(stream, tone_, 1, {1000}).size(), 4800u);
  Floats buffer(441 * chain.length_multiplier);
  chain.buffer = reinterpret_cast<uint8_t*>(buffer.data());
  chain.length = 441 * sizeof(float);
  EXPECT_EQ(KIV_ConvertAudio(&chain), 0);
  EXPECT_EQ(int{chain.converted_length}, 480 * 4);
}

}  // namespace
}  // namespace kiv::test
