// The filters that conversion chains are made of, and how they hand over to each other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_audio.h"
#include "audio/format.h"

namespace kiv::audio {

// False, with the error text set, when a format, channel count or rate is out of range.
bool validateConversion(const Layout& source, const Layout& destination);

// A filter ends with one of these two: it passes on `length` bytes of `format`, or fails with the error text set.
void runNextFilter(KIV_AudioCVT* cvt, size_t length, KIV_AudioFormat format);
void abandonChain(KIV_AudioCVT* cvt);

inline size_t bytesInChain(const KIV_AudioCVT* cvt) { return static_cast<size_t>(cvt->converted_length); }

struct SampleConverters {
  KIV_AudioFilter to_float;
  KIV_AudioFilter from_float;
};

// The converters of a valid integer format. They work on little-endian samples, whatever the format's byte order.
SampleConverters KIV_ChooseSampleConverters(KIV_AudioFormat format);

// The filter between two different channel counts.
KIV_AudioFilter channelConverter(int from, int to);

// The filter that changes the rate of this many channels, or null when chains cannot.
KIV_AudioFilter rateFilter(int channels);

// Leaves the rates where the rate filter finds them: in the last two filter slots, which no chain reaches.
void storeRates(KIV_AudioCVT* cvt, int source_rate, int destination_rate);

}  // namespace kiv::audio
