// How routines go over a block. A routine is a short chain of kernels, each a loop that vectorises, which hand a span
// of a row to one another through buffers on the stack. A `Draw` is called as draw(from, to, count), and its two ranges
// never overlap.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/support/vectorize.h"
#include "surface/blit/info.h"
#include "surface/blit/sampling.h"
#include "surface/pixel.h"

namespace kiv::blit {

constexpr int kSpanLength = 512;
constexpr int kCacheLine = 64;

// Room for a span of the largest pixels.
struct SpanBuffer {
  alignas(kCacheLine) uint8_t bytes[kSpanLength * 4];
};

// The kernel that stores operation(source pixel).
template <int FromBytes, int ToBytes, class Operation>
KIV_VECTORIZED void convertRow(const uint8_t* __restrict from, uint8_t* __restrict to, int count, Operation operation) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    storePixel<ToBytes>(to + i * ToBytes, operation(loadPixel<FromBytes>(from + i * FromBytes)));
  }
}

// Calls action(index) for each pixel of a row. Writing takes up to twice as long where every vector straddles two cache
// lines, so a long row is done in two goes, the second from the start of a line.
template <int Bytes, class Action>
inline void forEachAligned(const uint8_t* row, int count, Action action) {
  const auto lead = static_cast<int>(-reinterpret_cast<uintptr_t>(row) % kCacheLine / Bytes);
  for (ptrdiff_t i = 0, end = count > kSpanLength ? lead : count; i < count; end = count) {
    for (; i < end; ++i) action(i);
  }
}

// The kernel that replaces each destination pixel with operation(source pixel, destination pixel).
template <int FromBytes, int ToBytes, class Operation>
KIV_VECTORIZED void combineRow(const uint8_t* __restrict from, uint8_t* __restrict to, int count, Operation operation) {
  forEachAligned<ToBytes>(to, count, [&](ptrdiff_t i) {
    uint8_t* at = to + i * ToBytes;
    storePixel<ToBytes>(at, operation(loadPixel<FromBytes>(from + i * FromBytes), loadPixel<ToBytes>(at)));
  });
}

// The kernel that works on channels: it stores operation(source colour, destination colour).
template <class Source, class Target, class Operation>
KIV_VECTORIZED void combineColors(const uint8_t* __restrict from, uint8_t* __restrict to, int count,
                                  Operation operation) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    uint8_t* at = to + i * Target::kBytes;
    Target::store(at, operation(Source::load(from + i * Source::kBytes), Target::load(at)));
  }
}

// The conditional operator for kernels. The compiler makes a branch of that, and a loop with one does not vectorise.
constexpr uint32_t choose(bool condition, uint32_t yes, uint32_t no) {
  const uint32_t mask = -uint32_t{condition};
  return (yes & mask) | (no & ~mask);
}

inline bool overlap(const uint8_t* a, ptrdiff_t a_size, const uint8_t* b, ptrdiff_t b_size) {
  const auto distance = static_cast<ptrdiff_t>(reinterpret_cast<uintptr_t>(b) - reinterpret_cast<uintptr_t>(a));
  return distance < a_size && -distance < b_size;
}

// Calls action(first, count) for consecutive pieces of `total` pixels.
template <class Action>
void inPieces(int total, int longest, Action action) {
  for (int first = 0, count = 0; first < total; first += count) {
    count = std::min(longest, total - first);
    action(ptrdiff_t{first}, count);
  }
}

// Rows of a few cache lines, as of a sprite on a large frame, are too short for the processor to see a stream in them
// and fetch it ahead, so such a block asks for its rows itself, a few ahead of drawing them.
constexpr ptrdiff_t kShortRow = 16 * kCacheLine;
constexpr int kRowsAhead = 4;

inline void prefetchRow(const uint8_t* row, ptrdiff_t bytes) {
  for (ptrdiff_t at = 0; at < bytes; at += kCacheLine) __builtin_prefetch(row + at, 1);
  __builtin_prefetch(row + bytes - 1, 1);  // The line that a row off the lines' grid ends in.
}

// Draws an unscaled block in spans of at most `longest` pixels. Where a surface is drawn onto itself, the result is
// that of going pixel by pixel from the top left.
template <class Draw>
void forEachSpan(const KIV_BlitInfo& info, Draw draw, int longest = kSpanLength) {
  const ptrdiff_t from_bytes = info.src_format->bytes_per_pixel;
  const ptrdiff_t to_bytes = info.dst_format->bytes_per_pixel;
  // Rows that follow one another in both blocks make one long row, which spares a start and an end for each.
  const int64_t area = int64_t{info.dst_w} * info.dst_h;
  if (info.dst_h > 1 && area <= INT_MAX && info.src_pitch == info.dst_w * from_bytes &&
      info.dst_pitch == info.dst_w * to_bytes && !overlap(info.src, area * from_bytes, info.dst, area * to_bytes)) {
    KIV_BlitInfo joined = info;
    joined.src_w = joined.dst_w = static_cast<int>(area);
    joined.src_h = joined.dst_h = 1;
    return forEachSpan(joined, draw, longest);
  }
  const bool short_rows = info.dst_w * to_bytes <= kShortRow;
  for (int y = 0; y < info.dst_h; ++y) {
    const uint8_t* from = info.srcRow(y);
    uint8_t* to = info.dstRow(y);
    if (short_rows && y + kRowsAhead < info.dst_h) prefetchRow(info.dstRow(y + kRowsAhead), info.dst_w * to_bytes);
    const bool shared = overlap(from, info.dst_w * from_bytes, to, info.dst_w * to_bytes);
    int length = longest;
    if (shared) length = to <= from && to_bytes <= from_bytes ? kSpanLength : 1;
    SpanBuffer saved;
    inPieces(info.dst_w, length, [&](ptrdiff_t x, int count) {
      if (shared) std::memcpy(saved.bytes, from + x * from_bytes, count * from_bytes);
      draw(shared ? saved.bytes : from + x * from_bytes, to + x * to_bytes, count);
    });
  }
}

// The same for a `draw` that needs no buffer, and so takes whole rows.
template <class Draw>
void forEachRow(const KIV_BlitInfo& info, Draw draw) {
  forEachSpan(info, draw, INT_MAX);
}

// The same for the operation of combineRow().
template <int FromBytes, int ToBytes, class Operation>
void forEachPixel(const KIV_BlitInfo& info, Operation operation) {
  forEachRow(info, [&](const uint8_t* from, uint8_t* to, int count) {
    combineRow<FromBytes, ToBytes>(from, to, count, operation);
  });
}

// Draws a block whose source may have another size.
template <class Draw>
void forEachScaledSpan(const KIV_BlitInfo& info, Draw draw) {
  if (info.src_w == info.dst_w && info.src_h == info.dst_h) return forEachSpan(info, draw);
  const int from_bytes = info.src_format->bytes_per_pixel;
  const ptrdiff_t to_bytes = info.dst_format->bytes_per_pixel;
  const Sampling columns(info.src_w, info.dst_w);
  const Sampling rows(info.src_h, info.dst_h);
  for (int y = 0; y < info.dst_h; ++y) {
    const uint8_t* from = info.srcRow(rows.sourceOf(y));
    uint8_t* to = info.dstRow(y);
    const bool shared = overlap(from, ptrdiff_t{info.src_w} * from_bytes, to, info.dst_w * to_bytes);
    SpanBuffer sampled;
    inPieces(info.dst_w, shared ? 1 : kSpanLength, [&](ptrdiff_t x, int count) {
      columns.sample(from, from_bytes, x, count, sampled.bytes);
      draw(sampled.bytes, to + x * to_bytes, count);
    });
  }
}

// Marks the source pixels that are not drawn.
struct Key {
  uint32_t mask;
  uint32_t value;

  constexpr bool matches(uint32_t pixel) const { return (pixel & mask) == value; }
};

// Alpha bits never decide.
constexpr Key colorKeyOf(const KIV_PixelFormat& format, uint32_t key) { return {~format.a_mask, key & ~format.a_mask}; }

// Copies `drawn` to `to`, except where `key` matches the pixel of `source`.
void copyUnkeyed(const KIV_BlitInfo& info, Key key, const uint8_t* source, const uint8_t* drawn, uint8_t* to,
                 int count);

// Makes a `Draw` for spans that leaves every bit under a keyed source pixel alone.
template <class Draw>
auto skipping(const KIV_BlitInfo& info, Key key, Draw draw) {
  return [&info, key, draw](const uint8_t* from, uint8_t* to, int count) {
    SpanBuffer drawn;
    std::memcpy(drawn.bytes, to, static_cast<size_t>(count) * info.dst_format->bytes_per_pixel);
    draw(from, drawn.bytes, count);
    copyUnkeyed(info, key, from, drawn.bytes, to, count);
  };
}

// The same by the source's colour key, if `Keyed`.
template <bool Keyed, class Draw>
auto skippingColorKey(const KIV_BlitInfo& info, Draw draw) {
  if constexpr (Keyed) {
    return skipping(info, colorKeyOf(*info.src_format, info.color_key), draw);
  } else {
    return draw;
  }
}

}  // namespace kiv::blit
