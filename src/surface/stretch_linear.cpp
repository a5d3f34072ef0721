// The bilinear stretch. Nothing is rounded before the end, so the axes can be taken in either order: each source row is
// filtered across once, and every destination row is a mix of two such rows.
#include <algorithm>
#include <cstring>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"
#include "surface/stretch.h"

namespace kiv {
namespace {

constexpr int kPixelBytes = 4;
constexpr int kWeightBits = 7;
constexpr uint32_t kFullWeight = 1 << kWeightBits;

// Destination columns done at a time, so that what is kept of them fits the stack and the first-level cache.
constexpr int kStripWidth = 1024;

// A destination pixel lies `weight` / 128 of the way from source pixel `index` to the next.
struct Tap {
  int index;
  uint32_t weight;
};

// Maps the pixel centres of one axis into the source, in 16.16 fixed point.
class KIV_StretchScalerSetup {
 public:
  KIV_StretchScalerSetup(int src_count, int dst_count)
      : last_(src_count - 1), step_((int64_t{src_count} << 16) / dst_count), start_((step_ + 1) / 2 - 0x8000) {}

  // Beyond the outermost source centres, the edge pixel counts alone.
  Tap tapOf(int position) const {
    const int64_t sum = std::clamp<int64_t>(start_ + position * step_, 0, last_ << 16);
    return {static_cast<int>(sum >> 16), static_cast<uint32_t>(sum >> (16 - kWeightBits)) % kFullWeight};
  }

 private:
  int64_t last_;
  int64_t step_;
  int64_t start_;
};

// The taps of a strip, moved so that both source pixels of each lie in the row.
struct Columns {
  int count;
  alignas(64) uint32_t offsets[kStripWidth];
  alignas(64) uint32_t weights[kStripWidth];
};

// A source row filtered across: 128 times each byte, in 16 bits. Keeping bytes 0 and 2 of every pixel apart from bytes
// 1 and 3 saves both passes all widening and narrowing.
struct FilteredRow {
  int index = -1;
  alignas(64) uint32_t even[kStripWidth];
  alignas(64) uint32_t odd[kStripWidth];
};

void setUpColumns(Columns& columns, const KIV_BlitInfo& info, int first) {
  const KIV_StretchScalerSetup axis(info.src_w, info.dst_w);
  columns.count = std::min(kStripWidth, info.dst_w - first);
  for (int i = 0; i < columns.count; ++i) {
    Tap tap = axis.tapOf(first + i);
    if (tap.index > 0 && tap.index == info.src_w - 1) tap = {tap.index - 1, kFullWeight};
    columns.offsets[i] = tap.index * kPixelBytes;
    columns.weights[i] = tap.weight;
  }
}

KIV_VECTORIZED void filterAcross(const uint8_t* __restrict row, const Columns& __restrict columns,
                                 FilteredRow& __restrict filtered) {
  const int count = columns.count;
  alignas(64) uint64_t pairs[kStripWidth];
#pragma GCC unroll 8
  for (int i = 0; i < count; ++i) pairs[i] = loadLE<uint64_t>(row + columns.offsets[i]);

  for (int i = 0; i < count; ++i) {
    const auto mix = [weight = columns.weights[i]](uint32_t left, uint32_t right) {
      constexpr uint32_t kLanes = 0x00FF00FF;
      return (left & kLanes) * kFullWeight + ((right & kLanes) - (left & kLanes)) * weight;
    };
    const auto left = static_cast<uint32_t>(pairs[i]);
    const auto right = static_cast<uint32_t>(pairs[i] >> 32);
    filtered.even[i] = mix(left, right);
    filtered.odd[i] = mix(left >> 8, right >> 8);
  }
}

// (above * (128 - weight) + below * weight) >> 14 needs 22 bits. Going from the nearer row instead leaves a signed
// fraction of at most one half, and so only the upper half of a 16-bit product.
KIV_VECTORIZED void mixDown(const FilteredRow& above, const FilteredRow& below, uint32_t weight, int count,
                            uint8_t* __restrict to) {
  const bool from_below = weight >= kFullWeight / 2;
  const FilteredRow& near = from_below ? below : above;
  const auto fraction = static_cast<int16_t>(weight << (16 - kWeightBits));
  for (ptrdiff_t at = 0; at < ptrdiff_t{count} * kPixelBytes; at += 2) {
    const auto mix = [&](uint32_t(FilteredRow::*half)[kStripWidth]) {
      const auto lane = [&](const FilteredRow& row) {
        return loadLE<int16_t>(reinterpret_cast<const uint8_t*>(row.*half) + at);
      };
      const auto rise = static_cast<int16_t>(lane(below) - lane(above));
      return static_cast<uint16_t>(lane(near) + static_cast<int16_t>(rise * fraction >> 16));
    };
    const uint16_t even = mix(&FilteredRow::even) >> kWeightBits;
    const uint16_t odd = (mix(&FilteredRow::odd) << (8 - kWeightBits)) & 0xFF00;
    storeLE<uint16_t>(to + at, even | odd);
  }
}

void stretchStrip(const KIV_BlitInfo& info, int first) {
  Columns columns;
  setUpColumns(columns, info, first);

  FilteredRow rows[2];
  const auto filtered = [&](int index) -> const FilteredRow& {
    FilteredRow& row = rows[index % 2];
    if (row.index == index) return row;
    row.index = index;
    const uint8_t* pixels = info.srcRow(index);
    uint8_t padded[2 * kPixelBytes] = {};  // A single column has no neighbour to read.
    if (info.src_w == 1) pixels = static_cast<uint8_t*>(std::memcpy(padded, pixels, kPixelBytes));
    filterAcross(pixels, columns, row);
    return row;
  };

  const KIV_StretchScalerSetup axis(info.src_h, info.dst_h);
  for (int y = 0; y < info.dst_h; ++y) {
    const Tap tap = axis.tapOf(y);
    const FilteredRow& above = filtered(tap.index);
    const FilteredRow& below = tap.weight ? filtered(tap.index + 1) : above;
    mixDown(above, below, tap.weight, columns.count, info.dstRow(y) + ptrdiff_t{first} * kPixelBytes);
  }
}

}  // namespace
}  // namespace kiv

void KIV_StretchLinear(const KIV_BlitInfo* info) {
  for (int first = 0; first < info->dst_w; first += kiv::kStripWidth) kiv::stretchStrip(*info, first);
}
