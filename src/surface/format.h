// The fields of a pixel-format code, and what the library itself needs to know about format objects.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "KIV_pixels.h"
#include "base/support/owned.h"

// Spells `code` out into a format object that the caller owns, with no palette and one reference. Gives 0 or -1.
int KIV_FillPixelFormat(KIV_PixelFormat* format, KIV_PixelFormatEnum code);

namespace kiv {

using FormatPtr = Handle<KIV_PixelFormat, KIV_FreeFormat>;

constexpr KIV_PixelType pixelType(KIV_PixelFormatEnum code) { return (code >> 24) & 0xF; }
constexpr uint32_t pixelOrder(KIV_PixelFormatEnum code) { return (code >> 20) & 0xF; }
constexpr KIV_PackedLayout pixelLayout(KIV_PixelFormatEnum code) { return (code >> 16) & 0xF; }

// The significant bits: 24 for RGB888, whose format object says 32.
constexpr int bitsPerPixel(KIV_PixelFormatEnum code) { return static_cast<int>((code >> 8) & 0xFF); }

constexpr bool isFourCC(KIV_PixelFormatEnum code) { return code != 0 && (code >> 28) != 1; }

// 0 for the 1-, 2- and 4-bit codes, whose format objects say 1. For a planar FOURCC, the bytes of a luma sample.
constexpr int bytesPerPixel(KIV_PixelFormatEnum code) {
  if (!isFourCC(code)) return static_cast<int>(code & 0xFF);
  return code == KIV_PIXELFORMAT_YUY2 || code == KIV_PIXELFORMAT_UYVY || code == KIV_PIXELFORMAT_YVYU ? 2 : 1;
}

constexpr bool isIndexed(KIV_PixelFormatEnum code) {
  const KIV_PixelType type = pixelType(code);
  return !isFourCC(code) && (type == KIV_PIXELTYPE_INDEX1 || type == KIV_PIXELTYPE_INDEX2 ||
                             type == KIV_PIXELTYPE_INDEX4 || type == KIV_PIXELTYPE_INDEX8);
}

constexpr bool isPacked(KIV_PixelFormatEnum code) {
  const KIV_PixelType type = pixelType(code);
  return !isFourCC(code) &&
         (type == KIV_PIXELTYPE_PACKED8 || type == KIV_PIXELTYPE_PACKED16 || type == KIV_PIXELTYPE_PACKED32);
}

constexpr bool hasAlpha(KIV_PixelFormatEnum code) {
  const KIV_PackedOrder order = pixelOrder(code);
  return isPacked(code) && (order == KIV_PACKEDORDER_ARGB || order == KIV_PACKEDORDER_RGBA ||
                            order == KIV_PACKEDORDER_ABGR || order == KIV_PACKEDORDER_BGRA);
}

// Whether the fields of a code agree on the size of a pixel, so that a row of the code's pitch holds its pixels. Every
// named code does; an application can make up one that does not.
bool hasConsistentSize(KIV_PixelFormatEnum code);

inline Failure unknownFormat() { return fail("Unknown pixel format"); }

struct ChannelMasks {
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  uint32_t a = 0;

  constexpr std::array<uint32_t, 4> all() const { return {r, g, b, a}; }

  friend constexpr bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

// The masks of red, green and blue, with that of alpha left 0.
constexpr ChannelMasks colorMasks(const KIV_PixelFormat& format) {
  return {format.r_mask, format.g_mask, format.b_mask};
}

constexpr ChannelMasks channelMasks(const KIV_PixelFormat& format) {
  return {format.r_mask, format.g_mask, format.b_mask, format.a_mask};
}

constexpr uint32_t colorBits(const KIV_PixelFormat& format) { return format.r_mask | format.g_mask | format.b_mask; }

// Whether some channel has more than 8 bits, and so a loss that has wrapped around.
constexpr bool hasWideChannels(const KIV_PixelFormat& format) {
  return std::max({format.r_loss, format.g_loss, format.b_loss, format.a_loss}) > 8;
}

}  // namespace kiv
