/*
 * Works out a table of 256 output levels of 16 bits, raising index / 256 to the power 1 / gamma.
 */
#include <cmath>

#include "KIV_pixels.h"
#include "base/support/failure.h"
#include "base/support/saturate.h"

namespace {

constexpr int kRampSize = 256;

uint16_t rampEntry(float gamma, int index) {
  if (gamma == 0.0f) return 0;
  // Repeats the byte: 0x80 gives 0x8080, and 255 gives 65535.
  if (gamma == 1.0f) return static_cast<uint16_t>(index * 0x101);
  const double exponent = 1.0f / gamma;
  return kiv::saturate<uint16_t>(std::pow(index / double{kRampSize}, exponent) * UINT16_MAX + 0.5);
}

}  // namespace

void KIV_CalculateGammaRamp(float gamma, uint16_t* ramp) {
  if (gamma < 0.0f || !ramp) {
    kiv::invalidParameter(gamma < 0.0f ? "gamma" : "ramp");
    return;
  }
  for (int i = 0; i < kRampSize; ++i) ramp[i] = rampEntry(gamma, i);
}
