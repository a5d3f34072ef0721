// The two routines that belong to no family.
#include "surface/blit/blending.h"
#include "surface/blit/codec.h"
#include "surface/blit/families.h"
#include "surface/blit/indexes.h"

void KIV_BlitCopyRows(const KIV_BlitInfo* info) {
  const size_t length = static_cast<size_t>(info->dst_w) * info->dst_format->bytes_per_pixel;
  const ptrdiff_t rows = info->dst_h;
  const bool upwards = kiv::blit::overlap(info->src, rows * info->src_pitch, info->dst, 0);
  for (int i = 0; i < rows; ++i) {
    const int y = upwards ? info->dst_h - 1 - i : i;
    std::memmove(info->dstRow(y), info->srcRow(y), length);
  }
}

namespace kiv::blit {
namespace {

// Has `walk` go over the block with `draw`, which skips the pixels of the colour key if there is one.
template <class Draw, class Walk>
void drawBlock(const KIV_BlitInfo& info, Draw draw, Walk walk) {
  if (info.flags & KIV_COPY_COLORKEY) return walk(skippingColorKey<true>(info, draw));
  walk(draw);
}

}  // namespace
}  // namespace kiv::blit

void KIV_BlitGeneric(const KIV_BlitInfo* info) {
  using namespace kiv::blit;
  const auto combine = updating(*info->dst_format, Combiner{info->flags, info->modulation});
  const KIV_PixelFormat& from = *info->src_format;
  if (!kiv::isIndexed(from.format)) {
    return drawBlock(*info, decoding(from, combine), [&](auto draw) { forEachScaledSpan(*info, draw); });
  }
  // An index stands for its entry, alpha and all, as in the table that plain copies look up.
  const auto look_up = [&](const uint8_t* indexes, uint8_t* to, int count) {
    SpanBuffer colors;
    decodeIndexes(*from.palette, indexes, colors.bytes, count, true);
    combine(colors.bytes, to, count);
  };
  withIndexBits(from, [&](auto bits) {
    drawBlock(*info, look_up, [&](auto draw) { forEachScaledIndexSpan<bits>(*info, draw); });
  });
}
