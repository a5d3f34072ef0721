// The arithmetic of blending. There are four kinds, which differ in their last bits; applications see which one a
// format pair gets, so none may stand in for another.
#pragma once

#include <algorithm>
#include <cstdint>

#include "surface/blit/info.h"
#include "surface/pixel.h"

namespace kiv::blit {

// x * y / 255, truncated, of two channels.
constexpr uint16_t multiply(uint16_t x, uint16_t y) { return static_cast<uint16_t>(x * y) / uint16_t{255}; }

constexpr Rgba modulate(Rgba color, Rgba by) {
  return {multiply(color.r, by.r), multiply(color.g, by.g), multiply(color.b, by.b), multiply(color.a, by.a)};
}

constexpr Rgba premultiply(Rgba color) {
  return {multiply(color.r, color.a), multiply(color.g, color.a), multiply(color.b, color.a), color.a};
}

// First kind: every blend mode, by exact divisions. `mode` is one of the blend flags or 0; `src` is not premultiplied.
constexpr Rgba combine(uint32_t mode, Rgba src, Rgba dst) {
  const auto rest = static_cast<uint16_t>(kOpaque - src.a);
  const auto channel = [&](uint16_t s, uint16_t d) -> uint16_t {
    switch (mode) {
      case KIV_COPY_BLEND: return static_cast<uint16_t>(multiply(s, src.a) + multiply(d, rest));
      case KIV_COPY_ADD: return std::min(static_cast<uint16_t>(multiply(s, src.a) + d), kOpaque);
      case KIV_COPY_MOD: return multiply(s, d);
      case KIV_COPY_MUL: return static_cast<uint16_t>(std::min((uint32_t{s} + rest) * d / 255, 255u));
      default: return s;
    }
  };
  uint16_t alpha = mode == 0 ? src.a : dst.a;
  if (mode == KIV_COPY_BLEND) alpha = static_cast<uint16_t>(src.a + multiply(dst.a, rest));
  return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), alpha};
}

// Second kind: each colour goes `src.a` / 255 of the way from `dst` to `src`, rounded towards `dst`.
constexpr Rgba interpolate(Rgba src, Rgba dst) {
  const auto channel = [&](uint16_t s, uint16_t d) {
    const uint16_t rise = multiply(static_cast<uint16_t>(std::max(s, d) - d), src.a);
    const uint16_t fall = multiply(static_cast<uint16_t>(d - std::min(s, d)), src.a);
    return static_cast<uint16_t>(d + rise - fall);
  };
  return {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b),
          static_cast<uint16_t>(src.a + dst.a - multiply(src.a, dst.a))};
}

// Moves all the fields that `Fields` marks `weight` / 2^Bits of the way from `dst` to `src` with one multiplication.
// Each field needs `Bits` spare bits above it.
template <uint32_t Fields, int Bits>
constexpr uint32_t mixFields(uint32_t src, uint32_t dst, uint32_t weight) {
  src &= Fields;
  dst &= Fields;
  return (dst + (((src - dst) * weight) >> Bits)) & Fields;
}

// Third kind: the three low bytes go `alpha` / 256 of the way. The top byte comes out 0.
constexpr uint32_t mixBytes(uint32_t src, uint32_t dst, uint32_t alpha) {
  return mixFields<0x00FF00FF, 8>(src, dst, alpha) | mixFields<0x0000FF00, 8>(src, dst, alpha);
}

// Fourth kind: 16-bit pixels go `alpha5` / 32 of the way, with green spread into the upper half of a word to make room.
template <class PixelLayout16>
struct Spread {
  using Layout = PixelLayout16;
  static constexpr uint32_t kGreen = Layout::pack({.g = 255});
  static constexpr uint32_t kFields = kGreen << 16 | Layout::pack({.r = 255, .b = 255});

  static constexpr uint32_t spread(uint32_t pixel) { return (pixel | pixel << 16) & kFields; }

  static constexpr uint32_t mix(uint32_t spread_src, uint32_t dst, uint32_t alpha5) {
    const uint32_t mixed = mixFields<kFields, 5>(spread_src, spread(dst), alpha5);
    return (mixed | mixed >> 16) & 0xFFFF;
  }

  // The mean of two pixels, rounded down in each channel. A bit outside the channels stays set where both have it.
  static constexpr uint32_t mean(uint32_t src, uint32_t dst) {
    constexpr uint32_t kLowBits = 1 | (kGreen & -kGreen) | (1u << std::bit_width(kGreen));
    constexpr uint32_t kHighBits = Layout::pack({.r = 255, .g = 255, .b = 255}) & ~kLowBits;
    return (((src & kHighBits) + (dst & kHighBits)) >> 1) + (src & dst & ~kHighBits);
  }
};

using Spread565 = Spread<Rgb565>;
using Spread555 = Spread<Rgb555>;

}  // namespace kiv::blit
