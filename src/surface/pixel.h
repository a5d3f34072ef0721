// One pixel: reading and writing it at any address, and taking it apart into 8-bit channels and back.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "surface/format.h"

// Table k widens a channel of 8 - k bits to 0-255. Table 8 holds only 255, which is how an absent channel reads.
extern const std::array<const uint8_t*, 9> KIV_ExpandByteTables;

namespace kiv {

static_assert(std::endian::native == std::endian::little);

// Channels of 0-255, each in the 16 bits that the product of two needs. Loops over these vectorise in 16-bit lanes.
struct Rgba {
  uint16_t r = 0;
  uint16_t g = 0;
  uint16_t b = 0;
  uint16_t a = 0;
};

constexpr uint16_t kOpaque = 255;

constexpr Rgba toRgba(KIV_Color color) { return {color.r, color.g, color.b, color.a}; }

// The narrowest integer that holds a pixel.
template <int Bytes>
using PixelWord = std::conditional_t<Bytes == 1, uint8_t, std::conditional_t<Bytes == 2, uint16_t, uint32_t>>;

template <int Bytes>
inline uint32_t loadPixel(const uint8_t* at) {
  if constexpr (Bytes == 3) {
    return loadPixel<2>(at) | loadPixel<1>(at + 2) << 16;
  } else {
    PixelWord<Bytes> word;
    std::memcpy(&word, at, Bytes);
    return word;
  }
}

// Bits beyond the pixel are dropped.
template <int Bytes>
inline void storePixel(uint8_t* at, uint32_t pixel) {
  if constexpr (Bytes == 3) {
    storePixel<2>(at, pixel);
    storePixel<1>(at + 2, pixel >> 16);
  } else {
    const auto word = static_cast<PixelWord<Bytes>>(pixel);
    std::memcpy(at, &word, Bytes);
  }
}

// Calls `action` with a pixel size of 1 to 4 as a constant: withPixelSize(n, [&](auto bytes) { loadPixel<bytes>(p); }).
template <class Action>
inline decltype(auto) withPixelSize(int bytes, Action&& action) {
  switch (bytes) {
    case 2: return action(std::integral_constant<int, 2>{});
    case 3: return action(std::integral_constant<int, 3>{});
    case 4: return action(std::integral_constant<int, 4>{});
    default: return action(std::integral_constant<int, 1>{});
  }
}

inline uint32_t loadPixel(const uint8_t* at, int bytes) {
  return withPixelSize(bytes, [&](auto size) { return loadPixel<size>(at); });
}

inline void storePixel(uint8_t* at, int bytes, uint32_t pixel) {
  withPixelSize(bytes, [&](auto size) { storePixel<size>(at, pixel); });
}

// The channels of a pixel of any format that is not indexed. Of a 10-bit channel, the top 8 bits.
Rgba unpackPixel(const KIV_PixelFormat& format, uint32_t pixel);

// The reverse. Narrow channels truncate and unused bits are 0; beside 10-bit channels, 255 fills every field.
uint32_t packPixel(const KIV_PixelFormat& format, Rgba color);

// The same two for a layout of channels of at most 8 bits that is known when compiling.
template <int Bytes, uint32_t RMask, uint32_t GMask, uint32_t BMask, uint32_t AMask = 0>
class PixelLayout {
 public:
  static constexpr int kBytes = Bytes;
  static constexpr uint32_t kAlphaMask = AMask;
  static constexpr ChannelMasks kMasks = {RMask, GMask, BMask, AMask};

  static constexpr Rgba unpack(uint32_t pixel) {
    return {widen<RMask>(pixel), widen<GMask>(pixel), widen<BMask>(pixel), widen<AMask>(pixel)};
  }

  static constexpr uint32_t pack(Rgba color) {
    return narrow<RMask>(color.r) | narrow<GMask>(color.g) | narrow<BMask>(color.b) | narrow<AMask>(color.a);
  }

  // These two are for vectorised loops. Going by 16-bit halves, a channel never has to leave its 16-bit lane.
  static Rgba load(const uint8_t* at) {
    if constexpr (Bytes == 4) {
      const Rgba low = Half<0>::load(at);
      const Rgba high = Half<16>::load(at + 2);
      const auto both = [&](uint16_t Rgba::*channel) { return static_cast<uint16_t>(low.*channel & high.*channel); };
      return {both(&Rgba::r), both(&Rgba::g), both(&Rgba::b), both(&Rgba::a)};  // Absent channels read as 255.
    } else {
      return unpack(loadPixel<Bytes>(at));
    }
  }

  static void store(uint8_t* at, Rgba color) {
    if constexpr (Bytes == 4) {
      Half<0>::store(at, color);
      Half<16>::store(at + 2, color);
    } else {
      storePixel<Bytes>(at, pack(color));
    }
  }

 private:
  template <int Shift>
  using Half = PixelLayout<2, (RMask >> Shift) & 0xFFFF, (GMask >> Shift) & 0xFFFF, (BMask >> Shift) & 0xFFFF,
                           (AMask >> Shift) & 0xFFFF>;

  template <uint32_t Mask>
  static constexpr uint16_t widen(uint32_t pixel) {
    if constexpr (Mask == 0) {
      return kOpaque;
    } else {
      constexpr int kShift = std::countr_zero(Mask);
      constexpr uint16_t kMax = Mask >> kShift;
      const auto value = static_cast<uint16_t>((pixel >> kShift) & kMax);
      return kMax == 255 ? value : static_cast<uint16_t>(static_cast<uint16_t>(value * 255) / kMax);
    }
  }

  template <uint32_t Mask>
  static constexpr uint32_t narrow(uint32_t channel) {
    if constexpr (Mask == 0) {
      return 0;
    } else {
      return channel >> (8 - std::popcount(Mask)) << std::countr_zero(Mask);
    }
  }
};

using Rgb332 = PixelLayout<1, 0xE0, 0x1C, 0x03>;
using Rgb555 = PixelLayout<2, 0x7C00, 0x03E0, 0x001F>;
using Rgb565 = PixelLayout<2, 0xF800, 0x07E0, 0x001F>;
using Xrgb8888 = PixelLayout<4, 0x00FF0000, 0x0000FF00, 0x000000FF>;
using Xbgr8888 = PixelLayout<4, 0x000000FF, 0x0000FF00, 0x00FF0000>;
using Argb8888 = PixelLayout<4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000>;
using Abgr8888 = PixelLayout<4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000>;
using Rgba8888 = PixelLayout<4, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF>;
using Bgra8888 = PixelLayout<4, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF>;

}  // namespace kiv
