#include "surface/blit/byte_order.h"

#include "base/support/bytes.h"
#include "base/support/vectorize.h"
#include "surface/blit/shuffle.h"
#include "surface/pixel.h"

namespace kiv::blit {
namespace {

template <int From, int To, bool Keeps>
KIV_VECTORIZED void reorder(const ByteOrder& order, const uint8_t* __restrict from, uint8_t* __restrict to, int count) {
  const auto indexes = std::bit_cast<Bytes16>(order.sources);
  const uint32_t fed = order.fed;
  const uint32_t filled = order.filled;
  const uint32_t kept = order.kept;
  const auto shuffled = [=](Bytes16 bytes) { return std::bit_cast<Words4>(shuffle(bytes, indexes)); };
  const auto finish = [=]<class T>(T pixels, const uint8_t* at) {
    if constexpr (To == 4) pixels = (pixels & fed) | filled;
    if constexpr (Keeps) pixels |= loadLE<T>(at) & kept;
    return pixels;
  };

  // Each step moves four pixels but touches 16 bytes of both rows, which reach into a sixth pixel of three bytes.
  constexpr int kReach = From == 3 || To == 3 ? 6 : 4;
  const ptrdiff_t steps = count < kReach ? 0 : (count - kReach) / 4 + 1;
#pragma GCC unroll 4
  for (ptrdiff_t step = 0; step < steps; ++step) {
    uint8_t* at = to + step * 4 * To;
    storeLE(at, finish(shuffled(loadLE<Bytes16>(from + step * 4 * From)), at));
  }

  for (ptrdiff_t i = steps * 4; i < count; ++i) {
    const Words4 pixel = {loadPixel<From>(from + i * From)};
    storePixel<To>(to + i * To, finish(shuffled(std::bit_cast<Bytes16>(pixel))[0], to + i * To));
  }
}

template <int From>
void reorderFrom(const ByteOrder& order, const uint8_t* from, uint8_t* to, int count) {
  if (order.to_bytes == 3) return reorder<From, 3, false>(order, from, to, count);
  if (order.kept) return reorder<From, 4, true>(order, from, to, count);
  reorder<From, 4, false>(order, from, to, count);
}

}  // namespace

void ByteOrder::operator()(const uint8_t* from, uint8_t* to, int count) const {
  (from_bytes == 3 ? reorderFrom<3> : reorderFrom<4>)(*this, from, to, count);
}

}  // namespace kiv::blit
