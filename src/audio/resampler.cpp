/*
 * Resamples interleaved float frames with a windowed filter: each output frame is a weighted sum
 * of the ten input frames around its position. A Cursor tracks that position in exact integers and
 * blends the weights from a table made at build time; resample() finds the ten frames and
 * weighFrames() sums them. Nothing is kept between calls, so a caller that converts a stream in
 * pieces has to carry the position itself.
 */
#include "audio/resampler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "audio/format.h"
#include "audio/sample.h"
#include "audio/sinc_filter.h"

namespace kiv::audio {
namespace {

using Quad [[gnu::vector_size(4 * sizeof(float))]] = float;

constexpr int kTaps = 2 * kZeroCrossings;
// Ten taps round up to three vectors; the last two lanes keep a weight of zero.
constexpr int kTapQuads = (kTaps + 3) / 4;
// firstTap() steps back by this history, which puts the position between the fifth and the sixth
// tap. The table of weights relies on the same split.
static_assert(kResamplerHistory == kZeroCrossings - 1);

// The weights of ten consecutive input frames, for each step of the way from the fifth of them to the sixth.
alignas(Quad) constexpr auto kPhases = [] {
  // The one extra row lets weights() read the row after the last phase without wrapping.
  std::array<std::array<float, kTapQuads * 4>, kStepsPerCrossing + 1> phases{};
  for (size_t step = 0; step < phases.size(); ++step) {
    for (size_t k = 0; k < kZeroCrossings; ++k) {
      // The distance from the position grows by one crossing per frame on either side. It starts
      // at `step` for the fifth frame and at a whole crossing less `step` for the sixth. At step 0
      // the fifth frame thus gets the filter's first entry, its centre.
      phases[step][kZeroCrossings - 1 - k] = KIV_ResamplerFilter[k * kStepsPerCrossing + step];
      phases[step][kZeroCrossings + k] = KIV_ResamplerFilter[(k + 1) * kStepsPerCrossing - step];
    }
  }
  return phases;
}();

using Weights = std::array<Quad, kTapQuads>;

// A position in the input: whole filter steps, and the rest in units of one over the destination rate.
class Cursor {
 public:
  // The position counts input frames in units of one over the destination rate, and must not be
  // negative. Each output frame moves it by the source rate: from 44100 to 48000 Hz that is
  // 44100/48000 of an input frame.
  Cursor(const RateChange& change, int64_t position)
      : denominator_(change.destination_rate),
        reciprocal_(1.0f / static_cast<float>(change.destination_rate)),
        at_(split(position)),
        stride_(split(change.source_rate)) {}

  // Negative near the start of the input: -4 at position 0.
  int64_t firstTap() const { return static_cast<int64_t>(at_.steps / kStepsPerCrossing) - kResamplerHistory; }

  Weights weights() const {
    const size_t phase = at_.steps % kStepsPerCrossing;
    // How far the position lies between two filter steps, as a fraction; the weights are
    // interpolated linearly by it.
    const float blend = static_cast<float>(at_.rest) * reciprocal_;
    Weights weights;
    for (size_t i = 0; i < weights.size(); ++i) {
      Quad before, after;
      std::memcpy(&before, &kPhases[phase][i * 4], sizeof(Quad));
      std::memcpy(&after, &kPhases[phase + 1][i * 4], sizeof(Quad));
      weights[i] = before + blend * (after - before);
    }
    return weights;
  }

  void advance() {
    at_.rest += stride_.rest;
    // Both rests are below the denominator, so one subtraction is enough. At 48000, rests of 30000
    // and 20000 make 50000, which leaves 2000 and carries one step. No rounding error builds up,
    // however long the run.
    const bool carry = at_.rest >= denominator_;
    at_.rest -= carry ? denominator_ : 0;
    at_.steps += stride_.steps + carry;
  }

 private:
  struct Distance {
    uint64_t steps;
    int rest;
  };

  Distance split(int64_t position) const {
    const int64_t scaled = position * kStepsPerCrossing;
    // Quotient and remainder together keep the position exact.
    return {static_cast<uint64_t>(scaled / denominator_), static_cast<int>(scaled % denominator_)};
  }

  int denominator_;
  float reciprocal_;
  Distance at_;
  Distance stride_;
};

// Writes the weighted sum of the ten frames at `taps`.
template <int Channels>
[[gnu::always_inline]] inline void weighFrames(const uint8_t* taps, const Weights& weights, uint8_t* output) {
  if constexpr (Channels == 2) {
    // Two frames to a vector, so that stereo fills all lanes.
    const auto pair = [&](size_t i) {
      // Pair i covers taps 2i and 2i + 1. Pair 3, for instance, takes frames 6 and 7, whose
      // weights are lanes 2 and 3 of the second vector; each weight is doubled for left and right.
      const Quad& quad = weights[i / 2];
      const size_t lane = i % 2 * 2;
      return loadSample<Quad>(taps, i) * Quad{quad[lane], quad[lane], quad[lane + 1], quad[lane + 1]};
    };
    // Five pairs are written out for ten taps, so another number of taps needs another sum here.
    // Lanes 0 and 2 then hold the left channel, 1 and 3 the right.
    const Quad sum = (pair(0) + pair(1)) + (pair(2) + pair(3)) + pair(4);
    storeSample(output, 0, sum[0] + sum[2]);
    storeSample(output, 1, sum[1] + sum[3]);
  } else {
    float sum[Channels] = {};
#pragma GCC unroll 10
    for (size_t tap = 0; tap < kTaps; ++tap) {
      for (size_t c = 0; c < Channels; ++c) {
        sum[c] += loadSample<float>(taps, tap * Channels + c) * weights[tap / 4][tap % 4];
      }
    }
    std::memcpy(output, sum, sizeof(sum));
  }
}

template <int Channels>
void resample(Cursor cursor, std::span<const uint8_t> input, std::span<uint8_t> output) {
  constexpr int64_t kFrameBytes = Channels * sizeof(float);
  const int64_t input_frames = std::ssize(input) / kFrameBytes;
  uint8_t edge[kTaps * kFrameBytes];

  uint8_t* frame = output.data();
  for (int64_t left = std::ssize(output) / kFrameBytes; left > 0; --left, frame += kFrameBytes, cursor.advance()) {
    const int64_t first = cursor.firstTap();
    const uint8_t* taps = edge;
    // With all ten frames inside the input they are read in place. Otherwise they are gathered in
    // `edge`, where frames outside the input count as silence.
    if (first >= 0 && first + kTaps <= input_frames) [[likely]] {
      taps = input.data() + first * kFrameBytes;
    } else {
      std::memset(edge, 0, sizeof(edge));
      // With `first` at -4 and enough input, frames 0 to 5 land in places 4 to 9, and the first
      // four stay zero.
      for (int64_t i = std::max<int64_t>(first, 0); i < std::min(first + kTaps, input_frames); ++i) {
        std::memcpy(edge + (i - first) * kFrameBytes, input.data() + i * kFrameBytes, kFrameBytes);
      }
    }
    weighFrames<Channels>(taps, cursor.weights(), frame);
  }
}

// Indexed by the channel count less one.
constexpr std::array<decltype(&resample<1>), kMaxChannels> kResamplers = {
    resample<1>, resample<2>, resample<3>, resample<4>, resample<5>, resample<6>, resample<7>, resample<8>};

}  // namespace

int64_t KIV_ResamplerPadding(int source_rate, int destination_rate) {
  constexpr int64_t kPaddingFrames = 512;
  if (source_rate == destination_rate) return 0;
  if (source_rate < destination_rate) return kPaddingFrames;
  // Rounded up, so that the padding never falls short: from 48000 to 44100 Hz, 512 * 48000 / 44100
  // = 557.3 becomes 558.
  return (kPaddingFrames * source_rate + destination_rate - 1) / destination_rate;
}

void KIV_ResampleSinc(const RateChange& change, std::span<const uint8_t> input, int64_t position,
                      std::span<uint8_t> output) {
  // The channel count must be from 1 to kMaxChannels, as nothing checks it here. The size of
  // `output` alone decides how many frames are made; those past the end of the input fade into
  // silence.
  kResamplers[static_cast<size_t>(change.channels - 1)](Cursor(change, position), input, output);
}

}  // namespace kiv::audio
