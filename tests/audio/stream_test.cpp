/*
 * Puts samples into KIV_AudioStream objects and checks the bytes that come out. Each stream
 * converts between two layouts of format, channels and rate, and the byte counts follow from
 * these: a frame of 16-bit stereo is 4 bytes, one of float stereo 8. While the rate stays, output
 * is ready right after a put; when it changes, the stream holds back frames until more input or a
 * flush, and a clear drops what it holds.
 */
#include "audio/signals.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using Shorts = std::vector<int16_t>;

constexpr Layout kStereo16{KIV_AUDIO_S16LSB, 2, 22050};

TEST(AudioStream, ConvertsAtOnceWhenTheRateStays) {
  const auto same = newStream(kStereo16, kStereo16);
  ASSERT_EQ(put(same, Shorts{1, 2, -32768, 4}), 0);
  int16_t frames[8] = {};
  EXPECT_EQ(KIV_AudioStreamGet(same.get(), frames, 4), 4);
  // Twelve bytes are asked for, but only 4 of the 8 put in are left, so the get returns what there
  // is.
  EXPECT_EQ(KIV_AudioStreamGet(same.get(), frames + 2, 12), 4);
  EXPECT_THAT(frames, ElementsAre(1, 2, -32768, 4, 0, 0, 0, 0));

  const auto wider = newStream(kStereo16, floatLayout(3, 22050));
  ASSERT_EQ(put(wider, Shorts{16384, -8192}), 0);
  // A 16-bit sample is divided by 32768, so 16384 becomes 0.5 and -8192 becomes -0.25. The added
  // third channel is silent.
  EXPECT_THAT(takeAll<float>(wider), ElementsAre(0.5f, -0.25f, 0));
}

TEST(AudioStream, StagesAndHoldsBackUntilFlushed) {
  const auto stream = newStream(kStereo16, floatLayout(2, 44100));
  ASSERT_EQ(put(stream, Shorts(2)), 0);
  EXPECT_EQ(KIV_AudioStreamAvailable(stream.get()), 0);
  // One frame at twice the rate gives two float frames of 8 bytes, 16 in all. The second flush has
  // nothing pending and must add nothing.
  for (int flushes = 0; flushes < 2; ++flushes) {
    ASSERT_EQ(KIV_AudioStreamFlush(stream.get()), 0);
    EXPECT_EQ(KIV_AudioStreamAvailable(stream.get()), 16);
  }
  KIV_AudioStreamClear(stream.get());

  ASSERT_EQ(put(stream, Shorts(1024)), 0);
  // After 512 and 511 frames nothing is ready. The 1024th frame releases 1024 output frames of 8
  // bytes, the worth of 512 input frames, and the flush gives the other half.
  ASSERT_EQ(put(stream, Shorts(1022)), 0);
  EXPECT_EQ(KIV_AudioStreamAvailable(stream.get()), 0);
  ASSERT_EQ(put(stream, Shorts(2)), 0);
  EXPECT_EQ(KIV_AudioStreamAvailable(stream.get()), 8192);
  ASSERT_EQ(KIV_AudioStreamFlush(stream.get()), 0);
  EXPECT_EQ(KIV_AudioStreamAvailable(stream.get()), 16384);
}

TEST(AudioStream, GivesTheSameFramesHoweverTheInputIsCut) {
  constexpr int64_t kFrames = 9001;
  const std::pair<Layout, Layout> conversions[] = {{floatLayout(2, 44100), floatLayout(2, 48000)},
                                                   {floatLayout(5, 48000), floatLayout(3, 44100)},
                                                   {floatLayout(1, 96000), floatLayout(2, 7001)},
                                                   {floatLayout(1, 8000), floatLayout(1, 22051)}};
  for (const auto& [from, to] : conversions) {
    SCOPED_TRACE(from.rate);
    const Floats input = noise(kFrames * from.channels);
    const auto stream = newStream(from, to);
    const Floats whole = streamed(stream, input, from.channels, {kFrames});
    // The frame count is rounded up: 9001 frames taken from 44100 to 48000 make 9797.007, so 9798
    // come out.
    EXPECT_EQ(std::ssize(whole), (kFrames * to.rate + from.rate - 1) / from.rate * to.channels);
    for (const std::vector<size_t>& cuts : {std::vector<size_t>{1}, {512}, {513}, {3, 1999, 511, 1, 600}}) {
      EXPECT_EQ(streamed(newStream(from, to), input, from.channels, cuts), whole);
    }

    // Neither a flush nor a clear lets one sound leak into the next.
    EXPECT_EQ(streamed(stream, input, from.channels, {777}), whole);
    ASSERT_EQ(put(stream, input), 0);
    ASSERT_EQ(put(stream, Floats(from.channels, 1)), 0);
    KIV_AudioStreamClear(stream.get());
    EXPECT_EQ(streamed(stream, input, from.channels, {777}), whole);
  }
}

TEST(AudioStream, FlushesUnsignedInputWithoutAClick) {
  const auto stream = newStream({KIV_AUDIO_U8, 1, 8000}, {KIV_AUDIO_S16LSB, 2, 48000});
  // 0x80 is silence in unsigned bytes; padding a flush with zeros would end the sound in a jump to
  // full negative. 10 frames at six times the rate in stereo are 120 samples.
  ASSERT_EQ(put(stream, Bytes(10, 0x80)), 0);
  ASSERT_EQ(KIV_AudioStreamFlush(stream.get()), 0);
  EXPECT_EQ(takeAll<int16_t>(stream), Shorts(120, 0));
}

TEST(AudioStream, AllocatesNothingOnceWarm) {
  const auto stream = newStream({KIV_AUDIO_S16LSB, 1, 44100}, {KIV_AUDIO_S16LSB, 2, 48000});
  const auto cycle = [&](int times) {
    for (int i = 0; i < times; ++i) {
      ASSERT_EQ(put(stream, Shorts(1000)), 0);
      takeAll<int16_t>(stream);
    }
  };
  // The buffers grow here. No flush is made, so the second round already starts with what the
  // first left inside.
  cycle(2);
  const AllocationCounter allocations;
  cycle(200);
  EXPECT_EQ(allocations.count(), 0);
}

TEST(AudioStream, RefusesBadArguments) {
  EXPECT_FAILS(newStream(floatLayout(0), floatLayout(0)).get(), nullptr, invalid("src_channels"));
  EXPECT_FAILS(newStream(floatLayout(1), floatLayout(0)).get(), nullptr, invalid("dst_channels"));
  EXPECT_FAILS(newStream(floatLayout(1, 4194302), floatLayout(1, 1)).get(), nullptr, kOutOfMemory);

  uint8_t bytes[8] = {};
  EXPECT_FAILS(KIV_AudioStreamPut(nullptr, bytes, 4), -1, invalid("stream"));
  EXPECT_FAILS(KIV_AudioStreamGet(nullptr, bytes, 4), -1, invalid("stream"));
  EXPECT_FAILS(KIV_AudioStreamFlush(nullptr), -1, invalid("stream"));
  EXPECT_EQ(KIV_AudioStreamAvailable(nullptr), 0);
  // The first rate equals the source's and the second needs resampling; both kinds of stream must
  // refuse the same calls.
  for (const int rate : {22050, 48000}) {
    const auto stream = newStream(kStereo16, floatLayout(2, rate));
    EXPECT_FAILS(KIV_AudioStreamPut(stream.get(), nullptr, 4), -1, invalid("buf"));
    EXPECT_FAILS(KIV_AudioStreamPut(stream.get(), bytes, -4), -1, invalid("len"));
    EXPECT_FAILS(KIV_AudioStreamPut(stream.get(), bytes, 3), -1, "Can't add partial sample frames");
    // The array holds only 8 bytes, so this put has to fail before it reads its input.
    EXPECT_FAILS(KIV_AudioStreamPut(stream.get(), bytes, 1 << 30), -1, kOutOfMemory);
    EXPECT_FAILS(KIV_AudioStreamGet(stream.get(), nullptr, 8), -1, invalid("buf"));
    EXPECT_FAILS(KIV_AudioStreamGet(stream.get(), bytes, 6), -1, "Can't request partial sample frames");
    EXPECT_EQ(KIV_AudioStreamGet(stream.get(), bytes, -1), 0);
  }
}

TEST(AudioStream, ReportsLackOfMemoryInsteadOfLosingAudio) {
  forEachFailingAllocation([](const FailingAllocation& refusal) {
    const auto stream = newStream(kStereo16, floatLayout(2, 44100));
    // If each call succeeds, all 1500 frames must come out, which doubled and in stereo are 6000
    // samples. The chain stops at the first failure, so the error read below is that call's.
    if (stream && put(stream, Shorts(2000)) == 0 && put(stream, Shorts(1000)) == 0 &&
        KIV_AudioStreamFlush(stream.get()) == 0) {
      EXPECT_EQ(takeAll<float>(stream), Floats(6000, 0));
    } else {
      EXPECT_TRUE(refusal.happened());
      EXPECT_STREQ(KIV_GetError(), kOutOfMemory);
    }
  });
}

}  // namespace
}  // namespace kiv::test
