// The checks of a stretch, and the stretch by nearest sampling.
#include "surface/stretch.h"

#include <cstring>

#include "surface/blit/map.h"
#include "surface/blit/sampling.h"
#include "surface/blit/spans.h"
#include "surface/rect.h"
#include "surface/surface.h"

namespace {

bool liesInside(const KIV_Rect& rect, const KIV_Surface& surface) {
  // Sums in 64 bits, so that x 2147483647 with width 1 fails instead of wrapping to a negative
  // edge. A zero or negative size can pass; the caller sorts those out with isEmpty().
  return rect.x >= 0 && rect.y >= 0 && int64_t{rect.x} + rect.w <= surface.w && int64_t{rect.y} + rect.h <= surface.h;
}

}  // namespace

void KIV_StretchNearest(const KIV_BlitInfo* info) {
  using kiv::blit::Sampling;
  const int bytes = info->src_format->bytes_per_pixel <= 4 ? info->src_format->bytes_per_pixel : 1;
  const Sampling columns(info->src_w, info->dst_w);
  const Sampling rows(info->src_h, info->dst_h);
  const ptrdiff_t row_bytes = ptrdiff_t{info->dst_w} * bytes;
  // Drawn onto itself, a stretch goes pixel by pixel from the top left and sees what it has drawn, as a blit does.
  const ptrdiff_t src_bytes = ptrdiff_t{info->src_h - 1} * info->src_pitch + ptrdiff_t{info->src_w} * bytes;
  // The last row counts only its pixels, not the rest of its pitch: 10 rows of 15 pixels at 4
  // bytes with a pitch of 64 span 9 * 64 + 60 = 636 bytes.
  const ptrdiff_t dst_bytes = ptrdiff_t{info->dst_h - 1} * info->dst_pitch + row_bytes;
  const bool shared = kiv::blit::overlap(info->src, src_bytes, info->dst, dst_bytes);
  for (int y = 0; y < info->dst_h; ++y) {
    uint8_t* to = info->dstRow(y);
    const int source = rows.sourceOf(y);
    const uint8_t* from = info->srcRow(source);
    if (shared) {
      // One pixel per call, so that each read sees the writes before it. The shortcuts below would
      // break that order, hence the continue.
      for (int x = 0; x < info->dst_w; ++x) columns.sample(from, bytes, x, 1, to + ptrdiff_t{x} * bytes);
      continue;
    }
    // Copying the row above is enough when it shows the same source row. Where three rows share
    // one, the first two are drawn together and the third is copied.
    if (y > 0 && source == rows.sourceOf(y - 1)) {
      std::memmove(to, info->dstRow(y - 1), static_cast<size_t>(row_bytes));
      continue;
    }
    // The next row, where it shows the same source row, is drawn at the same time.
    uint8_t* next = y + 1 < info->dst_h && rows.sourceOf(y + 1) == source ? info->dstRow(y + 1) : nullptr;
    columns.sample(from, bytes, 0, info->dst_w, to, next);
    // Skips the row that was drawn along with this one, on top of the loop's own step.
    y += next != nullptr;
  }
}

int KIV_SoftStretchWithMode(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect,
                            KIV_ScaleMode mode) {
  if (!src) return kiv::invalidParameter("src");
  if (!dst) return kiv::invalidParameter("dst");
  const KIV_PixelFormat& format = *src->format;
  if (format.format != dst->format->format) return kiv::fail("Only works with same format surfaces");
  const bool linear = mode != KIV_SCALEMODE_NEAREST;
  // Below 8 bits several pixels share a byte, and the sampling here works in whole bytes.
  if (format.bits_per_pixel < 8 || (linear && !kiv::isFilterable(format))) return kiv::fail("Wrong format");

  const KIV_Rect from = srcrect ? *srcrect : kiv::boundsOf(*src);
  const KIV_Rect to = dstrect ? *dstrect : kiv::boundsOf(*dst);
  if (!liesInside(from, *src)) return kiv::fail("Invalid source blit rectangle");
  if (!liesInside(to, *dst)) return kiv::fail("Invalid destination blit rectangle");
  // An empty destination is a success with nothing to draw, and it returns before the limits on
  // scaling are tested. An empty source is let through only after them. Both rectangles must lie
  // inside their surfaces first, even when they are empty.
  if (kiv::isEmpty(to)) return 0;
  if (kiv::checkScalable(from, to) < 0) return kiv::failed();
  if (kiv::isEmpty(from)) return 0;

  // Both accesses live until the function returns, so they cover the whole stretch. They come
  // before describeBlocks(), since the info it fills is what the stretch reads its pixel addresses
  // from.
  const kiv::PixelAccess dst_access(*dst);
  if (!dst_access) return kiv::fail("Unable to lock destination surface");
  const kiv::PixelAccess src_access(*src);
  if (!src_access) return kiv::fail("Unable to lock source surface");
  KIV_BlitInfo info;
  if (kiv::blit::describeBlocks(info, *src, from, *dst, to) < 0) return kiv::failed();
  (linear ? KIV_StretchLinear : KIV_StretchNearest)(&info);
  return 0;
}

int KIV_SoftStretch(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect) {
  return KIV_SoftStretchWithMode(src, srcrect, dst, dstrect, KIV_SCALEMODE_NEAREST);
}

int KIV_SoftStretchLinear(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect) {
  return KIV_SoftStretchWithMode(src, srcrect, dst, dstrect, KIV_SCALEMODE_LINEAR);
}
