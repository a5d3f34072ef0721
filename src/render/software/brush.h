// A draw colour under a blend mode, as what it does to each channel of a pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "KIV_blendmode.h"
#include "KIV_pixels.h"
#include "surface/blit/arithmetic.h"

namespace kiv::render {

// What happens to one channel. With the colour fixed, every blend mode comes down to this form.
struct ChannelRule {
  uint16_t constant = 0;
  uint16_t factor = 0;
  uint16_t second_factor = 0;  // Only multiplying needs it: its two products are truncated one by one.

  constexpr uint16_t apply(uint16_t value) const {
    const auto sum =
        static_cast<uint16_t>(constant + blit::multiply(value, factor) + blit::multiply(value, second_factor));
    return std::min(sum, kOpaque);
  }
};

struct Brush {
  // A mode that is not built in replaces the pixel, as KIV_BLENDMODE_NONE does.
  Brush(KIV_BlendMode mode, KIV_Color color);

  constexpr Rgba over(Rgba under) const {
    return {red.apply(under.r), green.apply(under.g), blue.apply(under.b), alpha.apply(under.a)};
  }

  ChannelRule red;
  ChannelRule green;
  ChannelRule blue;
  ChannelRule alpha;
};

// A brush for 4-byte pixels whose channels are whole bytes, in the order of those bytes. An unused byte becomes 0.
using ByteRules = std::array<ChannelRule, 4>;
ByteRules byteRulesOf(const Brush& brush, const KIV_PixelFormat& format);

void paintBytes(uint8_t* pixels, int count, const ByteRules& rules);

}  // namespace kiv::render
