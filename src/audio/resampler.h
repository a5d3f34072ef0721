// The built-in resampler: windowed-sinc interpolation between float frames, at exact integer positions.
#pragma once

#include <cstdint>
#include <span>

namespace kiv::audio {

// An output frame depends on the input frame at or before its position, this many before that, and five after.
inline constexpr int kResamplerHistory = 4;

struct RateChange {
  int channels;
  int source_rate;
  int destination_rate;
};

// The input frames that a stream holds back, so that the resampler can look ahead.
int64_t KIV_ResamplerPadding(int source_rate, int destination_rate);

// Fills `output` with whole frames. Frame i is the input at (position + i * source rate) / destination rate frames
// from its start, and frames outside the input count as silence. Both are floats, at any alignment.
void KIV_ResampleSinc(const RateChange& change, std::span<const uint8_t> input, int64_t position,
                      std::span<uint8_t> output);

}  // namespace kiv::audio
