// Access to single samples in byte buffers, which callers need not align.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/support/bytes.h"

namespace kiv::audio {

template <class Sample>
Sample loadSample(const uint8_t* samples, size_t index) {
  return loadLE<Sample>(samples + index * sizeof(Sample));
}

template <class Sample>
void storeSample(uint8_t* samples, size_t index, Sample sample) {
  storeLE(samples + index * sizeof(Sample), sample);
}

}  // namespace kiv::audio
