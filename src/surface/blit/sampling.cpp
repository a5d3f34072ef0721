#include "surface/blit/sampling.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"
#include "surface/blit/shuffle.h"
#include "surface/pixel.h"

namespace kiv::blit {
namespace {

constexpr int kFractionBits = Sampling::kFractionBits;
constexpr uint64_t kOnePixel = 1 << kFractionBits;

template <int Bytes>
void gather(const uint8_t* row, uint64_t position, uint64_t step, int count, uint8_t* to, uint8_t* also) {
#pragma GCC unroll 8
  for (ptrdiff_t i = 0; i < count; ++i, position += step) {
    const uint32_t pixel = loadPixel<Bytes>(row + (position >> kFractionBits) * Bytes);
    storePixel<Bytes>(to + i * Bytes, pixel);
    if (also) storePixel<Bytes>(also + i * Bytes, pixel);
  }
}

// With a step of at most one pixel, a vector of destination pixels is a shuffle of one vector of source pixels. Does
// the whole vectors whose source lies inside the row, and tells how many pixels that came to.
template <int Bytes>
KIV_VECTORIZED int enlarge(const uint8_t* row, int src_count, uint64_t position, uint64_t step, int count, uint8_t* to,
                           uint8_t* also) {
  using Pixel = PixelWord<Bytes>;
  // Pixels of four bytes are picked as words, eight at a time; those of two as pairs of bytes, eight at a time.
  using Pixels = std::conditional_t<Bytes == 2, Halves8, Words8>;
  constexpr int kLanes = sizeof(Pixels) / Bytes;
  constexpr Pixel kFirstPixel = Bytes == 2 ? 0x0100 : 0;  // The indexes of a pixel, and what takes them to the next.
  constexpr Pixel kNextPixel = Bytes == 2 ? 0x0202 : 1;
  const auto pick = [](const uint8_t* from, Pixels indexes) {
    if constexpr (Bytes == 2) {
      return shuffle(loadLE<Bytes16>(from), std::bit_cast<Bytes16>(indexes));
    } else {
      return permute(loadLE<Words8>(from), indexes);
    }
  };

  const uint64_t end = std::max(src_count - kLanes + 1, 0) * kOnePixel;
  if (position >= end) return 0;
  const auto vectors = static_cast<int>(std::min<uint64_t>(count / kLanes, (end - position - 1) / (step * kLanes) + 1));

  // A lane's pixel lies the lane's offset on from the fraction of the first lane's position. Words hold that sum
  // whole. Halves do not, so there a lane takes its `nearer` pixel, or the next where the fraction exceeds its
  // `slack`; that comparison is not for words, as the compilers split it into elements where vectors are wider than
  // the machine's.
  Pixels offsets = {};
  Pixels nearer = {};
  Pixels slack = {};
  for (int lane = 0; lane < kLanes; ++lane) {
    offsets[lane] = static_cast<Pixel>(lane * step);
    nearer[lane] = static_cast<Pixel>(kFirstPixel + lane * step / kOnePixel * kNextPixel);
    slack[lane] = static_cast<Pixel>(kOnePixel - 1 - lane * step % kOnePixel);
  }
  const auto indexes = [=](Pixels fraction) {
    if constexpr (Bytes == 2) {
      return fraction > slack ? nearer + kNextPixel : nearer;
    } else {
      return (fraction + offsets) >> kFractionBits;
    }
  };

  Pixels positions = Pixels{} + static_cast<Pixel>(position);
  const auto stride = static_cast<Pixel>(step * kLanes);
#pragma GCC unroll 4
  for (ptrdiff_t i = 0; i < vectors; ++i, position += step * kLanes, positions += stride) {
    const Pixels picks = indexes(positions & Pixel{kOnePixel - 1});
    const auto pixels = pick(row + (position >> kFractionBits) * Bytes, picks);
    storeLE(to + i * sizeof(Pixels), pixels);
    if (also) storeLE(also + i * sizeof(Pixels), pixels);
  }
  return vectors * kLanes;
}

}  // namespace

void Sampling::sample(const uint8_t* row, int bytes, ptrdiff_t first, int count, uint8_t* to, uint8_t* also) const {
  ptrdiff_t done = 0;
  if (step_ > 0 && step_ <= kOnePixel && (bytes == 2 || bytes == 4)) {
    done = (bytes == 2 ? enlarge<2> : enlarge<4>)(row, src_count_, centreOf(first), step_, count, to, also);
  }
  withPixelSize(bytes, [&](auto size) {
    gather<size>(row, centreOf(first + done), step_, static_cast<int>(count - done), to + done * size,
                 also ? also + done * size : nullptr);
  });
}

}  // namespace kiv::blit
