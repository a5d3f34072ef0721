// Between colours and pixel values, one pixel at a time.
#include "surface/pixel.h"

#include "surface/palette.h"

namespace kiv {
namespace {

// Entry v of the table for Loss is v * 255 / last, rounded down, so 0 stays 0 and the highest
// value reaches 255. With Loss 3 there are 32 entries, last is 31, and entry 16 is 16 * 255 / 31 =
// 131.
template <int Loss>
constexpr auto kExpansion = [] {
  std::array<uint8_t, (256 >> Loss)> table{};
  constexpr size_t last = (256 >> Loss) - 1;
  // With Loss 8 the table has a single entry and last is 0, so the division by last must not be
  // compiled.
  if constexpr (last > 0) {
    for (size_t value = 0; value < last; ++value) table[value] = static_cast<uint8_t>(value * 255 / last);
  }
  table[last] = 255;
  return table;
}();

// How many bits a channel has beyond 8; negative when it has fewer.
constexpr int excessBits(uint8_t loss) { return -static_cast<int8_t>(loss); }

uint16_t widen(uint32_t pixel, uint32_t mask, uint8_t shift, uint8_t loss) {
  const uint32_t value = (pixel & mask) >> shift;
  // A channel wider than 8 bits has a negative loss stored in an unsigned byte: 10 bits give 254,
  // which reads as -2, so the excess is 2.
  const int excess = excessBits(loss);
  return excess > 0 ? static_cast<uint16_t>(value >> excess) : KIV_ExpandByteTables[loss][value];
}

// A channel of a format that has wide ones.
uint32_t scaleToField(uint32_t value, uint32_t mask, uint8_t shift, uint8_t loss) {
  const int excess = excessBits(loss);
  // Scales in proportion and rounds down: in a 2-bit field 128 becomes 128 * 3 / 255 = 1, where a
  // plain shift would give 2.
  if (excess <= 0) return value * (mask >> shift) / 255 << shift;
  // Sets the extra low bits to ones, so 255 becomes 256 * 4 - 1 = 1023 in 10 bits. widen() gets
  // the value back: 128 gives 515, and 515 >> 2 is 128. Zero is set apart because the formula
  // would turn it into 3.
  return value == 0 ? 0 : (((value + 1) << excess) - 1) << shift;
}

Rgba colorOf(uint32_t pixel, const KIV_PixelFormat& format) {
  return format.palette ? toRgba(paletteColor(*format.palette, pixel)) : unpackPixel(format, pixel);
}

}  // namespace

Rgba unpackPixel(const KIV_PixelFormat& format, uint32_t pixel) {
  return {widen(pixel, format.r_mask, format.r_shift, format.r_loss),
          widen(pixel, format.g_mask, format.g_shift, format.g_loss),
          widen(pixel, format.b_mask, format.b_shift, format.b_loss),
          widen(pixel, format.a_mask, format.a_shift, format.a_loss)};
}

uint32_t packPixel(const KIV_PixelFormat& format, Rgba color) {
  const bool wide = hasWideChannels(format);
  const auto field = [&](uint32_t value, uint32_t mask, uint8_t shift, uint8_t loss) {
    // Channels must not exceed 255, or they would spill into the neighbouring field.
    return wide ? scaleToField(value, mask, shift, loss) : value >> loss << shift;
  };
  return field(color.r, format.r_mask, format.r_shift, format.r_loss) |
         field(color.g, format.g_mask, format.g_shift, format.g_loss) |
         field(color.b, format.b_mask, format.b_shift, format.b_loss) |
         field(color.a, format.a_mask, format.a_shift, format.a_loss);
}

}  // namespace kiv

constinit const std::array<const uint8_t*, 9> KIV_ExpandByteTables = {
    kiv::kExpansion<0>.data(), kiv::kExpansion<1>.data(), kiv::kExpansion<2>.data(),
    kiv::kExpansion<3>.data(), kiv::kExpansion<4>.data(), kiv::kExpansion<5>.data(),
    kiv::kExpansion<6>.data(), kiv::kExpansion<7>.data(), kiv::kExpansion<8>.data()};

uint32_t KIV_MapRGB(const KIV_PixelFormat* format, uint8_t r, uint8_t g, uint8_t b) {
  return KIV_MapRGBA(format, r, g, b, kiv::kOpaque);
}

uint32_t KIV_MapRGBA(const KIV_PixelFormat* format, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // The 0 returned here is also a valid pixel, so the result alone does not reveal the error.
  if (!format) {
    kiv::invalidParameter("format");
    return 0;
  }
  if (format->palette) return KIV_FindNearestPaletteIndex(format->palette, r, g, b, a);
  return kiv::packPixel(*format, {r, g, b, a});
}

void KIV_GetRGB(uint32_t pixel, const KIV_PixelFormat* format, uint8_t* r, uint8_t* g, uint8_t* b) {
  // KIV_GetRGBA() writes through all four pointers, so the unwanted alpha needs somewhere to go.
  uint8_t alpha = 0;
  KIV_GetRGBA(pixel, format, r, g, b, &alpha);
}

void KIV_GetRGBA(uint32_t pixel, const KIV_PixelFormat* format, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  const kiv::Rgba color = kiv::colorOf(pixel, *format);
  *r = static_cast<uint8_t>(color.r);
  *g = static_cast<uint8_t>(color.g);
  *b = static_cast<uint8_t>(color.b);
  *a = static_cast<uint8_t>(color.a);
}
