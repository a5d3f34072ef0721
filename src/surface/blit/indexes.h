// How routines go over a block of palette indexes of 1, 2, 4 or 8 bits. Their `Draw` is given one byte an index.
#pragma once

#include <type_traits>

#include "surface/blit/spans.h"
#include "surface/format.h"

namespace kiv::blit {

// The bit order within a byte, as the amount to flip a bit's position by.
constexpr int bitFlip(const KIV_PixelFormat& format, int bits) {
  return pixelOrder(format.format) == KIV_BITMAPORDER_LSB ? 0 : 8 - bits;
}

template <int Bits>
uint8_t indexAt(const uint8_t* row, ptrdiff_t bit, int flip) {
  return (row[bit >> 3] >> ((bit & 7) ^ flip)) & ((1 << Bits) - 1);
}

template <int Bits>
void unpackIndexes(const uint8_t* row, ptrdiff_t first_bit, int flip, uint8_t* indexes, int count) {
  for (ptrdiff_t i = 0, bit = first_bit; i < count; ++i, bit += Bits) indexes[i] = indexAt<Bits>(row, bit, flip);
}

// Draws an unscaled block.
template <int Bits, class Draw>
void forEachIndexSpan(const KIV_BlitInfo& info, Draw draw) {
  if constexpr (Bits == 8) {
    forEachSpan(info, draw);
  } else {
    const int flip = bitFlip(*info.src_format, Bits);
    uint8_t indexes[kSpanLength];
    for (int y = 0; y < info.dst_h; ++y) {
      inPieces(info.dst_w, kSpanLength, [&](ptrdiff_t x, int count) {
        unpackIndexes<Bits>(info.srcRow(y), info.src_first_bit + x * Bits, flip, indexes, count);
        draw(indexes, info.dstRow(y) + x * info.dst_format->bytes_per_pixel, count);
      });
    }
  }
}

// Draws a block whose source may have another size.
template <int Bits, class Draw>
void forEachScaledIndexSpan(const KIV_BlitInfo& info, Draw draw) {
  if (Bits == 8) return forEachScaledSpan(info, draw);
  if (info.src_w == info.dst_w && info.src_h == info.dst_h) return forEachIndexSpan<Bits>(info, draw);
  const int flip = bitFlip(*info.src_format, Bits);
  const Sampling columns(info.src_w, info.dst_w);
  const Sampling rows(info.src_h, info.dst_h);
  uint8_t indexes[kSpanLength];
  for (int y = 0; y < info.dst_h; ++y) {
    const uint8_t* from = info.srcRow(rows.sourceOf(y));
    inPieces(info.dst_w, kSpanLength, [&](ptrdiff_t x, int count) {
      for (int i = 0; i < count; ++i) {
        const ptrdiff_t column = columns.sourceOf(static_cast<int>(x) + i);
        indexes[i] = indexAt<Bits>(from, info.src_first_bit + column * Bits, flip);
      }
      draw(indexes, info.dstRow(y) + x * info.dst_format->bytes_per_pixel, count);
    });
  }
}

// Calls walk(std::integral_constant<int, Bits>) with the depth of the source's indexes.
template <class Walk>
void withIndexBits(const KIV_PixelFormat& format, Walk walk) {
  switch (format.bits_per_pixel) {
    case 1: return walk(std::integral_constant<int, 1>{});
    case 2: return walk(std::integral_constant<int, 2>{});
    case 4: return walk(std::integral_constant<int, 4>{});
    default: return walk(std::integral_constant<int, 8>{});
  }
}

}  // namespace kiv::blit
