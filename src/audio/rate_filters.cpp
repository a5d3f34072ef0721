// The filters that change the rate of a chain's buffer. They write behind the input, then move the result to the front.
#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "audio/chain.h"
#include "audio/rate_library.h"
#include "audio/resampler.h"
#include "base/support/failure.h"

namespace kiv::audio {
namespace {

// The last two filter slots hold the source and destination rates as integers, not functions to
// call.
constexpr int kSourceRateSlot = KIV_AUDIOCVT_MAX_FILTERS - 1;
constexpr int kDestinationRateSlot = KIV_AUDIOCVT_MAX_FILTERS;

int storedRate(const KIV_AudioCVT* cvt, int slot) {
  const KIV_AudioFilter stored = cvt->filters[slot];
  // Undoes storeRates(). The cast demands equal sizes, so this builds only where function pointers
  // have 64 bits.
  return static_cast<int>(std::bit_cast<int64_t>(stored));
}

size_t frameBytes(int channels) { return static_cast<size_t>(channels) * sizeof(float); }

std::span<uint8_t> inputOf(const KIV_AudioCVT* cvt) { return {cvt->buffer, bytesInChain(cvt)}; }

// The free part of the buffer. With a length of 4096, a multiplier of 4 and 8192 bytes in the
// chain, 8192 bytes are left. The chain must never hold more than the capacity, or the unsigned
// difference wraps.
std::span<uint8_t> roomBehindInput(const KIV_AudioCVT* cvt) {
  const size_t capacity = static_cast<size_t>(cvt->length) * static_cast<size_t>(cvt->length_multiplier);
  return {cvt->buffer + bytesInChain(cvt), capacity - bytesInChain(cvt)};
}

void passOn(KIV_AudioCVT* cvt, std::span<const uint8_t> output, KIV_AudioFormat format) {
  // The ranges overlap when the output is longer than the input: 8192 bytes written behind an
  // input of 4096 move down by only 4096. The move must come before the next filter, which reads
  // from the front.
  std::memmove(cvt->buffer, output.data(), output.size());
  runNextFilter(cvt, output.size(), format);
}

void KIV_AudioResampleBuiltinFilter(KIV_AudioCVT* cvt, int channels, KIV_AudioFormat format) {
  const RateChange change{channels, storedRate(cvt, kSourceRateSlot), storedRate(cvt, kDestinationRateSlot)};
  const size_t frame_bytes = frameBytes(channels);
  const std::span<uint8_t> room = roomBehindInput(cvt);
  // Multiplies before dividing to lose less than one frame: 1024 frames from 44100 to 48000 Hz
  // give 1114. The line below then cuts this to the whole frames that fit in the room.
  const size_t wanted = bytesInChain(cvt) / frame_bytes * static_cast<size_t>(change.destination_rate) /
                        static_cast<size_t>(change.source_rate);
  const std::span<uint8_t> output = room.first(std::min(wanted, room.size() / frame_bytes) * frame_bytes);
  KIV_ResampleSinc(change, inputOf(cvt), 0, output);
  passOn(cvt, output, format);
}

// Converts the buffer in one call and keeps no converter from one buffer to the next.
void KIV_AudioResampleExternalOneShot(KIV_AudioCVT* cvt, int channels, KIV_AudioFormat format) {
  const RateLibrary& library = chosenRateLibrary();
  if (!library.isLoaded()) return KIV_AudioResampleBuiltinFilter(cvt, channels, format);  // Audio has since stopped.

  const std::span<uint8_t> room = roomBehindInput(cvt);
  auto data = RateLibraryData::between(inputOf(cvt), room, channels, cvt->rate_ratio);
  if (const int error = library.src_simple(&data, library.converter_type, channels)) {
    fail("src_simple() failed: %s", library.src_strerror(error));
    // Returns without passOn(), since there is no valid output to move to the front.
    return abandonChain(cvt);
  }
  // Passes on what the library produced, which may be less than the room offered to it.
  passOn(cvt, room.first(static_cast<size_t>(data.output_frames_gen) * frameBytes(channels)), format);
}

// A filter is called with just the chain and the format, so the channel count has to be part of
// the function itself.
template <int Channels>
void KIV_AudioResampleBuiltin(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  KIV_AudioResampleBuiltinFilter(cvt, Channels, format);
}

template <int Channels>
void KIV_AudioResampleExternal(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  KIV_AudioResampleExternalOneShot(cvt, Channels, format);
}

struct RateFilters {
  int channels;
  KIV_AudioFilter builtin;
  KIV_AudioFilter external;
};

template <int... Channels>
constexpr RateFilters kRateFiltersFor[] = {
    {Channels, KIV_AudioResampleBuiltin<Channels>, KIV_AudioResampleExternal<Channels>}...};

}  // namespace

// Null for a channel count outside the list. The choice between the two resamplers is made when
// the chain is built, but the library can be released before the chain runs; hence the second
// check in the external filter.
KIV_AudioFilter rateFilter(int channels) {
  for (const RateFilters& filters : kRateFiltersFor<1, 2, 4, 6, 8>) {
    if (filters.channels == channels) return chosenRateLibrary().isLoaded() ? filters.external : filters.builtin;
  }
  return nullptr;
}

void storeRates(KIV_AudioCVT* cvt, int source_rate, int destination_rate) {
  // Widened to 64 bits first, to match the size of the pointer.
  cvt->filters[kSourceRateSlot] = std::bit_cast<KIV_AudioFilter>(int64_t{source_rate});
  cvt->filters[kDestinationRateSlot] = std::bit_cast<KIV_AudioFilter>(int64_t{destination_rate});
}

}  // namespace kiv::audio
