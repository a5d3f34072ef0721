// Conversion between formats of 3 and 4 bytes whose channels are whole bytes: one shuffle for four pixels.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "surface/format.h"

namespace kiv::blit {

// What becomes of the fourth byte of a destination without alpha.
enum class UnusedByte { kZeroed, kKept };

struct ByteOrder {
  int from_bytes = 0;
  int to_bytes = 0;
  std::array<uint8_t, 16> sources{};  // For each byte of four destination pixels, the source byte.
  uint32_t fed = 0;                   // The bits of a destination pixel that come from the source,
  uint32_t filled = 0;                // that are set, being an alpha that the source lacks,
  uint32_t kept = 0;                  // and that stay as they are. Any others are cleared.

  // A `Draw` for whole rows.
  void operator()(const uint8_t* from, uint8_t* to, int count) const;
};

constexpr bool hasByteChannels(const KIV_PixelFormat& format) {
  return format.bytes_per_pixel >= 3 && format.r_loss == 0 && format.g_loss == 0 && format.b_loss == 0;
}

constexpr ByteOrder KIV_FindByteOrder(const ChannelMasks& from, int from_bytes, const ChannelMasks& to, int to_bytes,
                                      UnusedByte unused = UnusedByte::kZeroed) {
  ByteOrder order = {.from_bytes = from_bytes, .to_bytes = to_bytes};
  // A byte that no channel feeds is masked off afterwards. It still takes a source byte of its own pixel, so that the
  // orders of formats that differ only in alpha come out alike.
  for (int byte = 0; byte < 4 * to_bytes; ++byte) {
    order.sources[byte] = static_cast<uint8_t>(byte / to_bytes * from_bytes + byte % to_bytes % from_bytes);
  }
  for (int channel = 0; channel < 4; ++channel) {
    const uint32_t source = from.all()[channel];
    const uint32_t target = to.all()[channel];
    if (!source || !target) continue;
    order.fed |= target;
    for (int pixel = 0; pixel < 4; ++pixel) {
      order.sources[pixel * to_bytes + std::countr_zero(target) / 8] =
          static_cast<uint8_t>(pixel * from_bytes + std::countr_zero(source) / 8);
    }
  }
  order.filled = to.a & ~order.fed;
  if (unused == UnusedByte::kKept) order.kept = ~(order.fed | order.filled);
  return order;
}

constexpr ByteOrder KIV_FindByteOrder(const KIV_PixelFormat& from, const KIV_PixelFormat& to,
                                      UnusedByte unused = UnusedByte::kZeroed) {
  return KIV_FindByteOrder(channelMasks(from), from.bytes_per_pixel, channelMasks(to), to.bytes_per_pixel, unused);
}

}  // namespace kiv::blit
