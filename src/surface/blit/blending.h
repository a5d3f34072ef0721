// The arithmetic of blending as kernels over rows, for the families that share them. Each is a `Draw`.
#pragma once

#include <cstdint>

#include "KIV_pixels.h"
#include "surface/blit/arithmetic.h"

namespace kiv::blit {

// Modulates ARGB8888 pixels and combines them with others, as `flags` say.
struct Combiner {
  uint32_t flags;
  KIV_Color modulation;
  bool has_alpha = true;  // Otherwise the top byte of the destination is unused, and comes out 0.

  void operator()(const uint8_t* from, uint8_t* to, int count) const;
};

// interpolate() on ARGB8888 pixels.
struct Interpolator {
  uint8_t alpha;  // Below 255, it stands in for the alpha of a source that is opaque.

  void operator()(const uint8_t* from, uint8_t* to, int count) const;
};

// mixBytes() by one alpha.
struct Mixer32 {
  uint8_t alpha;
  uint32_t top_byte;

  void operator()(const uint8_t* from, uint8_t* to, int count) const;
};

// Spread::mix() by one alpha, or the mean for 128.
template <class Spread16>
struct Mixer16 {
  uint8_t alpha;

  void operator()(const uint8_t* from, uint8_t* to, int count) const;
};

}  // namespace kiv::blit
