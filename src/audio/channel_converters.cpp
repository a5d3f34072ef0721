// The filters between channel layouts: one loop, specialised for each matrix.
#include <array>
#include <utility>

#include "audio/chain.h"
#include "audio/channel_matrices.h"
#include "audio/sample.h"

namespace kiv::audio {
namespace {

template <int From, int To>
constexpr ChannelMatrix kMatrix = channelMatrix(From, To);

// Unrolling folds the weights into the code. Inputs of weight 0 are skipped, so that a NaN stays in its own channels.
template <int From, int To>
void convertFrame(uint8_t* buffer, size_t frame) {
  float input[From];
  std::memcpy(input, buffer + frame * sizeof(input), sizeof(input));
#pragma GCC unroll 8
  for (int out = 0; out < To; ++out) {
    float sum = 0.0f;
    bool is_first = true;
#pragma GCC unroll 8
    for (int in = 0; in < From; ++in) {
      const float weight = kMatrix<From, To>.weights[out][in];
      if (weight == 0.0f) continue;
      sum = is_first ? weight * input[in] : sum + weight * input[in];
      is_first = false;
    }
    storeSample(buffer, frame * To + static_cast<size_t>(out), sum);
  }
}

template <int From, int To>
void convertChannels(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  uint8_t* buffer = cvt->buffer;
  const size_t frames = bytesInChain(cvt) / (From * sizeof(float));
  // A wider output starts from the end, so as not to overwrite unread input.
  for (size_t i = 0; i < frames; ++i) convertFrame<From, To>(buffer, To < From ? i : frames - 1 - i);
  runNextFilter(cvt, frames * To * sizeof(float), format);
}

template <int From, int To>
constexpr KIV_AudioFilter converterOrNull() {
  if constexpr (From == To) {
    return nullptr;
  } else {
    return convertChannels<From, To>;
  }
}

constexpr auto KIV_AudioChannelConverterTable = []<int... Cell>(std::integer_sequence<int, Cell...>) {
  return std::array{converterOrNull<Cell / kMaxChannels + 1, Cell % kMaxChannels + 1>()...};
}(std::make_integer_sequence<int, kMaxChannels * kMaxChannels>());

}  // namespace

KIV_AudioFilter channelConverter(int from, int to) {
  return KIV_AudioChannelConverterTable[static_cast<size_t>((from - 1) * kMaxChannels + to - 1)];
}

}  // namespace kiv::audio
