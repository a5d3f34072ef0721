// A draw colour under a blend mode, prepared for the pixels of one format.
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

// For formats of 2 and 4 bytes whose channels have at most 8 bits. Bits that belong to no channel become 0.
class Brush {
 public:
  // A mode that is not built in replaces the pixel, as KIV_BLENDMODE_NONE does.
  Brush(const KIV_PixelFormat& format, KIV_BlendMode mode, KIV_Color color);

  // Stores this alpha, whatever the mode.
  void forceAlpha(uint8_t alpha) { channels_.back().rule = {.constant = alpha}; }

  void paint(uint8_t* pixel) const;
  void paintRow(uint8_t* pixels, int count) const;

 private:
  struct Channel {
    uint32_t mask;
    uint8_t shift;
    uint8_t loss;
    ChannelRule rule;
  };

  KIV_PixelFormatEnum format_;
  int bytes_;
  std::array<Channel, 4> channels_;  // Red, green, blue, alpha.
};

}  // namespace kiv::render
