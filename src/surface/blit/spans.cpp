#include "surface/blit/spans.h"

namespace kiv::blit {
namespace {

template <int SourceBytes, int Bytes>
KIV_VECTORIZED void copyWhereVisible(Key key, const uint8_t* __restrict source, const uint8_t* __restrict drawn,
                                     uint8_t* __restrict to, int count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    const bool keyed = key.matches(loadPixel<SourceBytes>(source + i * SourceBytes));
    uint8_t* at = to + i * Bytes;
    storePixel<Bytes>(at, choose(keyed, loadPixel<Bytes>(at), loadPixel<Bytes>(drawn + i * Bytes)));
  }
}

template <int Bytes, int FractionBits>
void gather(const uint8_t* row, uint64_t position, uint64_t step, int count, uint8_t* to) {
#pragma GCC unroll 8
  for (ptrdiff_t i = 0; i < count; ++i, position += step) {
    storePixel<Bytes>(to + i * Bytes, loadPixel<Bytes>(row + (position >> FractionBits) * Bytes));
  }
}

}  // namespace

void Sampling::sample(const uint8_t* row, int bytes, ptrdiff_t first, int count, uint8_t* to) const {
  withPixelSize(bytes, [&](auto size) { gather<size, kFractionBits>(row, centreOf(first), step_, count, to); });
}

void copyUnkeyed(const KIV_BlitInfo& info, Key key, const uint8_t* source, const uint8_t* drawn, uint8_t* to,
                 int count) {
  withPixelSize(info.src_format->bytes_per_pixel, [&]<int SourceBytes>(std::integral_constant<int, SourceBytes>) {
    withPixelSize(info.dst_format->bytes_per_pixel,
                  [&](auto bytes) { copyWhereVisible<SourceBytes, bytes>(key, source, drawn, to, count); });
  });
}

}  // namespace kiv::blit
