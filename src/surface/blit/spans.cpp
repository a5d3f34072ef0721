/*
 * Stores a drawn span except under keyed source pixels. Both pixel sizes become template arguments
 * before the loop, which then writes every pixel and chooses between two values instead of
 * branching.
 */
#include "surface/blit/spans.h"

namespace kiv::blit {
namespace {

template <int SourceBytes, int Bytes>
KIV_VECTORIZED void copyWhereVisible(Key key, const uint8_t* __restrict source, const uint8_t* __restrict drawn,
                                     uint8_t* __restrict to, int count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    const bool keyed = key.matches(loadPixel<SourceBytes>(source + i * SourceBytes));
    uint8_t* at = to + i * Bytes;
    // A keyed pixel gets back the value just loaded from `to`, so the store changes nothing there.
    storePixel<Bytes>(at, choose(keyed, loadPixel<Bytes>(at), loadPixel<Bytes>(drawn + i * Bytes)));
  }
}

}  // namespace

void copyUnkeyed(const KIV_BlitInfo& info, Key key, const uint8_t* source, const uint8_t* drawn, uint8_t* to,
                 int count) {
  withPixelSize(info.src_format->bytes_per_pixel, [&]<int SourceBytes>(std::integral_constant<int, SourceBytes>) {
    withPixelSize(info.dst_format->bytes_per_pixel,
                  [&](auto bytes) { copyWhereVisible<SourceBytes, bytes>(key, source, drawn, to, count); });
  });
}

}  // namespace kiv::blit
