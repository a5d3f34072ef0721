/*
 * Times two audio jobs beside yardsticks: resampling a second of stereo float sound against soxr,
 * and mixing a 2 MiB buffer against memcpy. A template for each job owns the buffers and the
 * timing loop, and a contender passes in a lambda with just its own call, so both sides of a row
 * work on the same input. The rows are registered while the constant at the end is initialised,
 * before main runs.
 */
#include <soxr.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KIV.h"
#include "support/row.h"

namespace {

constexpr int kSourceRate = 44100;
constexpr int kDestinationRate = 48000;
constexpr int kChannels = 2;
constexpr int kFrameBytes = kChannels * sizeof(float);
// 980 frames, with no remainder: 45 chunks make up the second exactly. A rate that 45 does not
// divide would let the last chunk read past the input.
constexpr int kChunkFrames = kSourceRate / 45;
// 980 frames become about 1067 at 48000 Hz. The rest is room for frames that a resampler held back
// earlier.
constexpr int kOutputFrames = 2 * kChunkFrames;

// Times one second of audio, handed to `convert_chunk(input, output)` chunk by chunk.
template <class Convert>
void resampleOneSecond(benchmark::State& state, Convert convert_chunk) {
  std::vector<float> input(kSourceRate * kChannels);
  for (size_t i = 0; i < input.size(); ++i) input[i] = std::sin(static_cast<float>(i) * 0.07f);
  std::vector<float> output(kOutputFrames * kChannels);
  const auto convert_all = [&] {
    size_t frames = 0;
    for (size_t i = 0; i < input.size(); i += kChunkFrames * kChannels) {
      frames += convert_chunk(&input[i], output.data());
    }
    return frames;
  };

  // The first pass may allocate, so it runs before the counter exists.
  convert_all();
  const kiv::test::AllocationCounter allocations;
  for (auto _ : state) {
    // A resampler may still hold its tail at the end of a pass, so up to 1960 frames may be
    // absent: 46040 are enough.
    if (convert_all() < kDestinationRate - kOutputFrames) return state.SkipWithError("audio went missing");
  }
  if (allocations.count() != 0) state.SkipWithError("a warm stream allocated");
}

void resampleWithStream(benchmark::State& state) {
  KIV_AudioStream* stream =
      KIV_NewAudioStream(KIV_AUDIO_F32LSB, kChannels, kSourceRate, KIV_AUDIO_F32LSB, kChannels, kDestinationRate);
  resampleOneSecond(state, [&](const float* input, float* output) {
    KIV_AudioStreamPut(stream, input, kChunkFrames * kFrameBytes);
    // Sizes here are in bytes, 8 to a stereo frame, while the caller counts frames.
    return KIV_AudioStreamGet(stream, output, kOutputFrames * kFrameBytes) / kFrameBytes;
  });
  KIV_FreeAudioStream(stream);
}

void resampleWithSoxr(benchmark::State& state) {
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_LQ, 0);
  // With no I/O spec given, soxr takes and returns interleaved 32-bit floats, which is how the
  // buffers are laid out.
  soxr_t soxr = soxr_create(kSourceRate, kDestinationRate, kChannels, nullptr, nullptr, &quality, nullptr);
  resampleOneSecond(state, [&](const float* input, float* output) {
    size_t produced = 0;
    soxr_process(soxr, input, kChunkFrames, nullptr, output, kOutputFrames, &produced);
    return produced;
  });
  soxr_delete(soxr);
}

constexpr uint32_t kMixBytes = 2 << 20;

template <class Combine>
void combineBuffers(benchmark::State& state, Combine combine) {
  std::vector<uint8_t> source(kMixBytes);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> destination(kMixBytes);
  for (auto _ : state) {
    // The destination is not reset, so each mix adds to the result of the one before.
    combine(destination.data(), source.data());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

void mix(benchmark::State& state) {
  combineBuffers(state, [](uint8_t* to, const uint8_t* from) {
    KIV_MixAudioFormat(to, from, KIV_AUDIO_S16LSB, kMixBytes, KIV_MIX_MAXVOLUME * 3 / 4);
  });
}

void copy(benchmark::State& state) {
  combineBuffers(state, [](uint8_t* to, const uint8_t* from) { std::memcpy(to, from, kMixBytes); });
}

const bool kAdded =
    kiv::bench::add({.name = "audio stream 44100 to 48000 Hz",
                     .limit = 1.0,
                     .kiv = resampleWithStream,
                     .yardsticks = {{"soxr", resampleWithSoxr}}}) &&
    kiv::bench::add({.name = "audio mix S16", .limit = 2.0, .kiv = mix, .yardsticks = {{"memcpy", copy}}});

}  // namespace
