// Sounds for tests, and ways to put them through chains and streams.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "audio/format.h"
#include "base/support/owned.h"
#include "support/test.h"

namespace kiv::test {

using audio::Layout;
using Bytes = std::vector<uint8_t>;
using Floats = std::vector<float>;
using AudioStreamPtr = Handle<KIV_AudioStream, KIV_FreeAudioStream>;

constexpr Layout floatLayout(int channels, int rate = 48000) {
  return {KIV_AUDIO_F32LSB, static_cast<uint8_t>(channels), rate};
}

// The same bytes as another type.
template <class To, class From>
std::vector<To> as(const std::vector<From>& from) {
  std::vector<To> to(from.size() * sizeof(From) / sizeof(To));
  if (!to.empty()) std::memcpy(to.data(), from.data(), to.size() * sizeof(To));
  return to;
}

inline Floats noise(size_t count) {
  std::minstd_rand random;
  Floats samples(count);
  for (float& sample : samples) sample = std::uniform_real_distribution(-0.9f, 0.9f)(random);
  return samples;
}

// A mono tone of 1 kHz.
inline Floats tone(int rate, size_t frames) {
  Floats samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(std::sin(2000 * std::numbers::pi * i / rate));
  return samples;
}

// How far the error of a resampled tone lies below the tone, in decibels, leaving out both ends.
inline double toneToNoise(const Floats& samples, int rate) {
  constexpr size_t kMargin = 200;
  const Floats ideal = tone(rate, samples.size());
  double signal = 0;
  double error = 0;
  for (size_t i = kMargin; i + kMargin < samples.size(); ++i) {
    signal += std::pow(ideal[i], 2);
    error += std::pow(samples[i] - ideal[i], 2);
  }
  return 10 * std::log10(signal / error);
}

inline int build(KIV_AudioCVT* chain, Layout from, Layout to) {
  return KIV_BuildAudioCVT(chain, from.format, from.channels, from.rate, to.format, to.channels, to.rate);
}

// Runs a chain in a buffer of exactly the size it asks for, `misalignment` bytes past an aligned address.
template <class To, class From>
std::vector<To> convert(Layout from, Layout to, const std::vector<From>& input, size_t misalignment = 0) {
  KIV_AudioCVT chain;
  EXPECT_GE(build(&chain, from, to), 0) << KIV_GetError();
  const Bytes bytes = as<uint8_t>(input);
  Bytes buffer(misalignment + bytes.size() * chain.length_multiplier);
  chain.buffer = buffer.data() + misalignment;
  chain.length = static_cast<int>(bytes.size());
  std::ranges::copy(bytes, chain.buffer);
  EXPECT_EQ(KIV_ConvertAudio(&chain), 0) << KIV_GetError();
  return as<To>(Bytes(chain.buffer, chain.buffer + chain.converted_length));
}

inline AudioStreamPtr newStream(Layout from, Layout to) {
  return AudioStreamPtr(KIV_NewAudioStream(from.format, from.channels, from.rate, to.format, to.channels, to.rate));
}

template <class Sample>
int put(const AudioStreamPtr& stream, const std::vector<Sample>& samples) {
  return KIV_AudioStreamPut(stream.get(), samples.data(), static_cast<int>(samples.size() * sizeof(Sample)));
}

template <class Sample>
std::vector<Sample> takeAll(const AudioStreamPtr& stream) {
  const int available = KIV_AudioStreamAvailable(stream.get());
  std::vector<Sample> samples(available / sizeof(Sample));
  if (available > 0) {
    EXPECT_EQ(KIV_AudioStreamGet(stream.get(), samples.data(), available), available);
  }
  return samples;
}

// Puts a whole sound in chunks of the given numbers of frames, over and over, then flushes it and takes it.
inline Floats streamed(const AudioStreamPtr& stream, const Floats& input, size_t channels,
                       const std::vector<size_t>& chunk_frames) {
  size_t turn = 0;
  for (std::span rest(input); !rest.empty(); ++turn) {
    const auto chunk = rest.first(std::min(rest.size(), chunk_frames[turn % chunk_frames.size()] * channels));
    EXPECT_EQ(KIV_AudioStreamPut(stream.get(), chunk.data(), static_cast<int>(chunk.size_bytes())), 0);
    rest = rest.subspan(chunk.size());
  }
  EXPECT_EQ(KIV_AudioStreamFlush(stream.get()), 0);
  return takeAll<float>(stream);
}

}  // namespace kiv::test
