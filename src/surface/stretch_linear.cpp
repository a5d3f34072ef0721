// The bilinear stretch. Nothing is rounded before the end, so the axes can be taken in either order: each source row is
// filtered across once, and every destination row is a mix of two such rows.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"
#include "surface/blit/shuffle.h"
#include "surface/stretch.h"

namespace kiv {
namespace {

constexpr int kPixelBytes = 4;
constexpr int kWeightBits = 7;
constexpr uint32_t kFullWeight = 1 << kWeightBits;

// Destination columns done at a time, so that what is kept of them (about 58 KiB, on the stack) fits the second-level
// cache. A 1080p row is one strip: each more reads the source again.
constexpr int kStripWidth = 2048;

// Destination pixels gathered by one shuffle: their left source pixels come from 16 bytes, their right ones from the
// 16 bytes one pixel further on.
constexpr int kGroup = sizeof(blit::Bytes16) / kPixelBytes;

// The pixels filtered at a time: as many groups as fill a vector register, one with NEON and two with AVX2.
constexpr int kGroupsAtOnce = kVectorBytes / sizeof(blit::Bytes16);
constexpr int kStep = kGroup * kGroupsAtOnce;
using StepBytes = uint8_t __attribute__((vector_size(kStep * kPixelBytes)));
using StepLanes = uint16_t __attribute__((vector_size(kStep * kPixelBytes)));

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

// The taps of a strip, moved so that both source pixels of each lie in the row, and padded to whole steps by
// repeating the last one.
struct Columns {
  int count;
  // Whether every group's pixels lie within the bytes its shuffle sees; when they do not (in strong shrinking or very
  // narrow rows) each pixel is loaded by itself.
  bool shuffled;
  alignas(64) uint32_t offsets[kStripWidth];
  // Each weight twice, once for either 16-bit lane of its pixel.
  alignas(64) uint32_t weights[kStripWidth];
  alignas(64) uint32_t group_offsets[kStripWidth / kGroup];
  blit::Bytes16 picks[kStripWidth / kGroup];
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
  const int padded = (columns.count + kStep - 1) / kStep * kStep;
  for (int i = 0; i < padded; ++i) {
    Tap tap = axis.tapOf(first + std::min(i, columns.count - 1));
    if (tap.index > 0 && tap.index == info.src_w - 1) tap = {tap.index - 1, kFullWeight};
    columns.offsets[i] = tap.index * kPixelBytes;
    columns.weights[i] = tap.weight * 0x10001;
  }
  // A group reads kGroup + 1 pixels from its start, which therefore stays that far from the row's end.
  columns.shuffled = info.src_w > kGroup;
  for (int group = 0; group < padded / kGroup && columns.shuffled; ++group) {
    const uint32_t* offsets = &columns.offsets[group * kGroup];
    const uint32_t start = std::min<uint32_t>(offsets[0], (info.src_w - kGroup - 1) * kPixelBytes);
    columns.group_offsets[group] = start;
    for (int i = 0; i < kGroup; ++i) {
      columns.shuffled = columns.shuffled && offsets[i] - start < sizeof(blit::Bytes16);
      for (int byte = 0; byte < kPixelBytes; ++byte) {
        columns.picks[group][i * kPixelBytes + byte] = static_cast<uint8_t>(offsets[i] - start + byte);
      }
    }
  }
}

// Two gatherings of a step, one after the other.
template <class Groups, size_t... kBytes>
StepBytes joined(const Groups& groups, std::index_sequence<kBytes...>) {
  if constexpr (sizeof...(kBytes) == sizeof(blit::Bytes16)) {
    return groups[0];
  } else {
    return __builtin_shufflevector(groups[0], groups[1], kBytes...);
  }
}

template <bool kShuffled>
KIV_VECTORIZED void filterAcross(const uint8_t* __restrict row, const Columns& __restrict columns,
                                 FilteredRow& __restrict filtered) {
  for (int first = 0; first < columns.count; first += kStep) {
    StepBytes left;
    StepBytes right;
    if constexpr (kShuffled) {
      std::array<blit::Bytes16, kGroupsAtOnce> lefts;
      std::array<blit::Bytes16, kGroupsAtOnce> rights;
      for (int i = 0; i < kGroupsAtOnce; ++i) {
        const int group = first / kGroup + i;
        const uint8_t* from = row + columns.group_offsets[group];
        lefts[i] = blit::shuffle(loadLE<blit::Bytes16>(from), columns.picks[group]);
        rights[i] = blit::shuffle(loadLE<blit::Bytes16>(from + kPixelBytes), columns.picks[group]);
      }
      left = joined(lefts, std::make_index_sequence<sizeof(StepBytes)>());
      right = joined(rights, std::make_index_sequence<sizeof(StepBytes)>());
    } else {
      uint8_t pixels[2][sizeof(StepBytes)];
      for (int i = 0; i < kStep; ++i) {
        std::memcpy(&pixels[0][i * kPixelBytes], row + columns.offsets[first + i], kPixelBytes);
        std::memcpy(&pixels[1][i * kPixelBytes], row + columns.offsets[first + i] + kPixelBytes, kPixelBytes);
      }
      left = loadLE<StepBytes>(pixels[0]);
      right = loadLE<StepBytes>(pixels[1]);
    }
    const auto weight = loadLE<StepLanes>(&columns.weights[first]);
    const auto mix = [&](StepLanes from, StepLanes to) { return from * kFullWeight + (to - from) * weight; };
    const auto left_lanes = reinterpret_cast<StepLanes>(left);
    const auto right_lanes = reinterpret_cast<StepLanes>(right);
    storeLE(&filtered.even[first], mix(left_lanes & 0xFF, right_lanes & 0xFF));
    storeLE(&filtered.odd[first], mix(left_lanes >> 8, right_lanes >> 8));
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
    (columns.shuffled ? filterAcross<true> : filterAcross<false>)(pixels, columns, row);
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
