// The two routines that belong to no family.
#include "surface/blit/blending.h"
#include "surface/blit/codec.h"
#include "surface/blit/families.h"

void KIV_BlitCopyRows(const KIV_BlitInfo* info) {
  const size_t length = static_cast<size_t>(info->dst_w) * info->dst_format->bytes_per_pixel;
  const ptrdiff_t rows = info->dst_h;
  const bool upwards = kiv::blit::overlap(info->src, rows * info->src_pitch, info->dst, 0);
  for (int i = 0; i < rows; ++i) {
    const int y = upwards ? info->dst_h - 1 - i : i;
    std::memmove(info->dstRow(y), info->srcRow(y), length);
  }
}

void KIV_BlitGeneric(const KIV_BlitInfo* info) {
  using namespace kiv::blit;
  const auto draw = decoding(*info->src_format, updating(*info->dst_format, Combiner{info->flags, info->modulation}));
  if (info->flags & KIV_COPY_COLORKEY) {
    forEachScaledSpan(*info, skippingColorKey<true>(*info, draw));
  } else {
    forEachScaledSpan(*info, draw);
  }
}
