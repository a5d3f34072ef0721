#include "surface/blit/byte_order.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"
#include "surface/blit/shuffle.h"
#include "surface/pixel.h"

namespace kiv::blit {
namespace {

// The orders between the common formats. Their indexes are known when compiling, which lets the compilers shuffle 32
// bytes at a time where the machine can.
constexpr ByteOrder kFixedOrders[] = {KIV_FindByteOrder(Argb8888::kMasks, 4, Abgr8888::kMasks, 4),
                                      KIV_FindByteOrder(Xrgb8888::kMasks, 3, Argb8888::kMasks, 4),
                                      KIV_FindByteOrder(Xrgb8888::kMasks, 3, Abgr8888::kMasks, 4),
                                      KIV_FindByteOrder(Argb8888::kMasks, 4, Xrgb8888::kMasks, 3),
                                      KIV_FindByteOrder(Argb8888::kMasks, 4, Xbgr8888::kMasks, 3),
                                      KIV_FindByteOrder(Xrgb8888::kMasks, 3, Xbgr8888::kMasks, 3)};

// Four pixels by the indexes of a ByteOrder.
struct VariableShuffle {
  using Vector = Bytes16;
  static constexpr int kPixels = 4;

  Bytes16 indexes;

  Bytes16 operator()(const uint8_t* from) const { return shuffle(loadLE<Bytes16>(from), indexes); }
};

// Eight pixels by the indexes of kFixedOrders[Fixed]. The second four come from a half of their own, so that for
// destination pixels of four bytes no index leaves its half.
template <size_t Fixed>
struct FixedShuffle {
  using Vector = Bytes32;
  static constexpr int kPixels = 8;
  static constexpr ByteOrder kOrder = kFixedOrders[Fixed];
  static constexpr std::array<uint8_t, 32> kIndexes = [] {
    constexpr int kHalf = 4 * kOrder.to_bytes;
    std::array<uint8_t, 32> indexes{};
    for (int byte = 0; byte < 32; ++byte) {
      indexes[byte] = static_cast<uint8_t>(kOrder.sources[byte % kHalf] + (byte < kHalf ? 0 : 16));
    }
    return indexes;
  }();

  Bytes32 operator()(const uint8_t* from) const {
    if constexpr (kOrder.from_bytes == 4) return shuffle<kIndexes>(loadLE<Bytes32>(from));
    return shuffle<kIndexes>(join(loadLE<Bytes16>(from), loadLE<Bytes16>(from + 4 * kOrder.from_bytes)));
  }
};

// What is done to a destination pixel after the shuffle, the less the better: nothing, where every byte is fed; or the
// bytes of `filled` set; or the others cleared as well; or some kept from the destination as well.
enum class Finish { kNothing, kFilling, kMasking, kKeeping };

template <int From, int To, Finish Finishing, class Shuffle>
KIV_VECTORIZED void reorder(const ByteOrder& order, Shuffle shuffle_by, const uint8_t* __restrict from,
                            uint8_t* __restrict to, int count) {
  using Vector = typename Shuffle::Vector;
  using Words = std::conditional_t<sizeof(Vector) == 32, Words8, Words4>;
  constexpr int kPixels = Shuffle::kPixels;
  const auto indexes = std::bit_cast<Bytes16>(order.sources);
  const uint32_t fed = order.fed;
  const uint32_t filled = order.filled;
  const uint32_t kept = order.kept;
  const auto finish = [=]<class T>(T pixels, const uint8_t* at) {
    if constexpr (Finishing >= Finish::kMasking) pixels &= fed;
    if constexpr (Finishing >= Finish::kFilling) pixels |= filled;
    if constexpr (Finishing == Finish::kKeeping) pixels |= loadLE<T>(at) & kept;
    return pixels;
  };

  // Each step touches a whole vector of both rows, which with pixels of three bytes reaches past its own pixels.
  constexpr int kReach = (static_cast<int>(sizeof(Vector)) + std::min(From, To) - 1) / std::min(From, To);
  const ptrdiff_t steps = count < kReach ? 0 : (count - kReach) / kPixels + 1;
#pragma GCC unroll 4
  for (ptrdiff_t step = 0; step < steps; ++step) {
    uint8_t* at = to + step * kPixels * To;
    storeLE(at, finish(std::bit_cast<Words>(shuffle_by(from + step * kPixels * From)), at));
  }

  for (ptrdiff_t i = steps * kPixels; i < count; ++i) {
    const Words4 pixel = {loadPixel<From>(from + i * From)};
    const Words4 moved = std::bit_cast<Words4>(shuffle(std::bit_cast<Bytes16>(pixel), indexes));
    storePixel<To>(to + i * To, finish(moved[0], to + i * To));
  }
}

template <int From, int To, class Shuffle>
void reorderBy(const ByteOrder& order, Shuffle shuffle_by, const uint8_t* from, uint8_t* to, int count) {
  if constexpr (To == 4) {
    if (order.kept) return reorder<From, To, Finish::kKeeping>(order, shuffle_by, from, to, count);
    if ((order.fed | order.filled) != ~0u)
      return reorder<From, To, Finish::kMasking>(order, shuffle_by, from, to, count);
    if (order.filled) return reorder<From, To, Finish::kFilling>(order, shuffle_by, from, to, count);
  }
  reorder<From, To, Finish::kNothing>(order, shuffle_by, from, to, count);
}

// Goes by the first of the fixed orders from Fixed on that is the same as `order`, or else by its own indexes.
template <int From, int To, size_t Fixed = 0>
void reorderFrom(const ByteOrder& order, const uint8_t* from, uint8_t* to, int count) {
  if constexpr (Fixed == std::size(kFixedOrders)) {
    reorderBy<From, To>(order, VariableShuffle{std::bit_cast<Bytes16>(order.sources)}, from, to, count);
  } else {
    constexpr ByteOrder kFixed = kFixedOrders[Fixed];
    if constexpr (kFixed.from_bytes == From && kFixed.to_bytes == To) {
      if (order.sources == kFixed.sources) return reorderBy<From, To>(order, FixedShuffle<Fixed>{}, from, to, count);
    }
    reorderFrom<From, To, Fixed + 1>(order, from, to, count);
  }
}

}  // namespace

void ByteOrder::operator()(const uint8_t* from, uint8_t* to, int count) const {
  if (from_bytes == 3) return (to_bytes == 3 ? reorderFrom<3, 3> : reorderFrom<3, 4>)(*this, from, to, count);
  (to_bytes == 3 ? reorderFrom<4, 3> : reorderFrom<4, 4>)(*this, from, to, count);
}

}  // namespace kiv::blit
