// Surfaces for tests, and their pixels as plain numbers.
#pragma once

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "support/test.h"
#include "surface/format.h"
#include "surface/surface.h"

// Stands outside the namespace, as PrintTo() does, because argument-dependent lookup from the test
// library searches the namespace of KIV_Rect, the global one.
inline bool operator==(const KIV_Rect& a, const KIV_Rect& b) {
  return std::tie(a.x, a.y, a.w, a.h) == std::tie(b.x, b.y, b.w, b.h);
}

inline void PrintTo(const KIV_Rect& rect, std::ostream* out) {
  *out << "(" << rect.x << ", " << rect.y << ", " << rect.w << ", " << rect.h << ")";
}

namespace kiv::test {

using Pixels = std::vector<uint32_t>;

// Includes both bit orders of the formats below 8 bits, which share bit count and empty masks, so
// a test that goes from masks back to codes has to skip one order.
inline constexpr KIV_PixelFormatEnum kSurfaceFormats[] = {
    KIV_PIXELFORMAT_INDEX1LSB,  KIV_PIXELFORMAT_INDEX1MSB, KIV_PIXELFORMAT_INDEX2LSB, KIV_PIXELFORMAT_INDEX2MSB,
    KIV_PIXELFORMAT_INDEX4LSB,  KIV_PIXELFORMAT_INDEX4MSB, KIV_PIXELFORMAT_INDEX8,    KIV_PIXELFORMAT_RGB332,
    KIV_PIXELFORMAT_RGB444,     KIV_PIXELFORMAT_BGR444,    KIV_PIXELFORMAT_RGB555,    KIV_PIXELFORMAT_BGR555,
    KIV_PIXELFORMAT_ARGB4444,   KIV_PIXELFORMAT_RGBA4444,  KIV_PIXELFORMAT_ABGR4444,  KIV_PIXELFORMAT_BGRA4444,
    KIV_PIXELFORMAT_ARGB1555,   KIV_PIXELFORMAT_RGBA5551,  KIV_PIXELFORMAT_ABGR1555,  KIV_PIXELFORMAT_BGRA5551,
    KIV_PIXELFORMAT_RGB565,     KIV_PIXELFORMAT_BGR565,    KIV_PIXELFORMAT_RGB24,     KIV_PIXELFORMAT_BGR24,
    KIV_PIXELFORMAT_RGB888,     KIV_PIXELFORMAT_RGBX8888,  KIV_PIXELFORMAT_BGR888,    KIV_PIXELFORMAT_BGRX8888,
    KIV_PIXELFORMAT_ARGB8888,   KIV_PIXELFORMAT_RGBA8888,  KIV_PIXELFORMAT_ABGR8888,  KIV_PIXELFORMAT_BGRA8888,
    KIV_PIXELFORMAT_ARGB2101010};

inline constexpr const char* kNoSuchBlit = "Blit combination not supported";

// Of a pixel below 8 bits: where it lies in its byte.
inline int shiftOf(const KIV_Surface& surface, int x) {
  // With 2 bits, pixel 5 starts at bit 10, slot 2 of byte 1: the shift is 2 in LSB order and 8 - 2
  // - 2 = 4 in MSB order.
  const int bits = surface.format->bits_per_pixel;
  const int slot = x * bits % 8;
  return pixelOrder(surface.format->format) == KIV_BITMAPORDER_LSB ? slot : 8 - bits - slot;
}

inline uint32_t pixelOf(const KIV_Surface& surface, int x, int y) {
  const int bits = surface.format->bits_per_pixel;
  if (bits < 8) return (rowAt(surface, y)[x * bits / 8] >> shiftOf(surface, x)) & ((1 << bits) - 1);
  uint32_t pixel = 0;
  // Copying bytes works at odd addresses too. The bytes fill the low end of a zeroed number on a
  // little-endian machine, so the three bytes 1, 2, 3 read as 0x030201.
  std::memcpy(&pixel, pixelAt(surface, x, y), surface.format->bytes_per_pixel);
  return pixel;
}

inline void setPixel(KIV_Surface& surface, int x, int y, uint32_t pixel) {
  const int bits = surface.format->bits_per_pixel;
  if (bits < 8) {
    uint8_t& byte = rowAt(surface, y)[x * bits / 8];
    // The mask keeps the neighbours in the byte intact and drops excess bits: 0x12 written to a
    // 4-bit pixel stores 2.
    const int mask = ((1 << bits) - 1) << shiftOf(surface, x);
    byte = static_cast<uint8_t>((byte & ~mask) | ((pixel << shiftOf(surface, x)) & mask));
    return;
  }
  std::memcpy(pixelAt(surface, x, y), &pixel, surface.format->bytes_per_pixel);
}

// Row after row.
inline Pixels pixelsOf(const SurfacePtr& surface) {
  Pixels pixels;
  // Held for the whole loop, as surfaces with RLE set are read here too.
  const PixelAccess access(*surface);
  for (int i = 0; i < surface->w * surface->h; ++i) pixels.push_back(pixelOf(*surface, i % surface->w, i / surface->w));
  return pixels;
}

inline SurfacePtr surfaceOf(KIV_PixelFormatEnum format, const Pixels& pixels, int rows = 1) {
  // The values must divide evenly into the rows: seven in two rows give a width of 3, and the
  // seventh is not used.
  const int width = static_cast<int>(pixels.size()) / rows;
  SurfacePtr surface = makeSurface(width, rows, format);
  for (int i = 0; i < width * rows; ++i) setPixel(*surface, i % width, i / width, pixels[i]);
  return surface;
}

inline void setColors(const SurfacePtr& surface, const std::vector<KIV_Color>& colors) {
  // A fatal assertion needs a function returning void, and it leaves only this one; the test goes
  // on. Entries past the given colours keep their values.
  ASSERT_EQ(KIV_SetPaletteColors(surface->format->palette, colors.data(), 0, static_cast<int>(colors.size())), 0);
}

inline int blitAll(const SurfacePtr& src, const SurfacePtr& dst) {
  return KIV_UpperBlit(src.get(), nullptr, dst.get(), nullptr);
}

// A surface over random bytes, at an odd address and with an odd pitch, or with rows that follow one another where
// `packed`. Its buffer ends with its last pixel.
struct NoisySurface {
  NoisySurface(KIV_PixelFormatEnum format, int width, int height, std::minstd_rand& random, bool packed = false) {
    const size_t row = KIV_ComputeSurfacePitch(format, width, true);
    // One byte or two more than the row, whichever is odd: 4 gives 5, and 3 gives 5 as well.
    const size_t pitch = packed ? row : (row + 1) | 1;
    // The height must be at least 1. Three rows of 4 bytes at a pitch of 5 take 1 + 10 + 4 = 15
    // bytes, with no padding behind the last row, so a routine that runs past it leaves the block.
    bytes.resize(1 + pitch * (height - 1) + row);
    // The extremes are where routines take their short cuts.
    constexpr uint8_t kEdges[] = {0, 0, 255, 255, 7, 8, 128, 248};
    // Two bytes in three are arbitrary and the rest come from the edges, where 0 and 255 stand
    // twice and so turn up more often. The same seed gives the same bytes.
    for (uint8_t& byte : bytes) byte = random() % 3 ? random() >> 8 : kEdges[random() % std::size(kEdges)];
    surface.reset(KIV_CreateRGBSurfaceWithFormatFrom(&bytes[1], width, height, 0, static_cast<int>(pitch), format));
  }

  // Declared before the surface, which draws on this memory and so has to be destroyed first.
  // Resizing it later could move the pixels away from under the surface.
  std::vector<uint8_t> bytes;
  SurfacePtr surface;
};

}  // namespace kiv::test
