// Scaled blits between clipped rectangles. Blit routines sample the nearest pixel themselves; filtering is a stretch,
// with a conversion before it and a blit after it where those are needed.
#include "surface/blit/map.h"
#include "surface/format.h"
#include "surface/rect.h"
#include "surface/stretch.h"
#include "surface/surface.h"

namespace kiv {
namespace {

constexpr uint32_t kMixingFlags = blit::kModulationFlags | blit::kBlendFlags;

// Whether pixels of `code` would simply replace those of `dst`, under the settings of `src`.
bool needsNoBlit(const KIV_Surface& src, KIV_PixelFormatEnum code, const KIV_Surface& dst) {
  return !(src.map->info.flags & (kMixingFlags | KIV_COPY_COLORKEY)) && code == dst.format->format && !isIndexed(code);
}

// A copy of `from` that can be filtered, with the colour key applied but nothing else.
SurfacePtr filterableCopy(KIV_Surface& src, KIV_Rect from, const KIV_PixelFormat& target) {
  const bool target_serves = isFilterable(target) && (target.a_mask || !src.format->a_mask);
  SurfacePtr copy = makeSurface(from.w, from.h, target_serves ? target.format : uint32_t{KIV_PIXELFORMAT_ARGB8888});
  if (!copy) return failed();
  const blit::SuspendedSettings plain(*src.map, KIV_COPY_NEAREST | KIV_COPY_COLORKEY);
  KIV_Rect to = boundsOf(*copy);
  if (KIV_LowerBlit(&src, &from, copy.get(), &to) < 0) return failed();
  return copy;
}

// Draws `from` of `pixels` with the settings of `src`.
int drawFiltered(const KIV_Surface& src, KIV_Surface& pixels, const KIV_Rect& from, KIV_Surface& dst, KIV_Rect to) {
  const KIV_PixelFormatEnum code = pixels.format->format;
  if (needsNoBlit(src, code, dst)) return KIV_SoftStretchLinear(&pixels, &from, &dst, &to);

  const SurfacePtr stretched = makeSurface(to.w, to.h, code);
  if (!stretched || KIV_SoftStretchLinear(&pixels, &from, stretched.get(), nullptr) < 0) return failed();
  stretched->map->info.flags = src.map->info.flags & kMixingFlags;
  stretched->map->info.modulation = src.map->info.modulation;
  KIV_Rect whole = boundsOf(*stretched);
  return KIV_LowerBlit(stretched.get(), &whole, &dst, &to);
}

int blitLinear(KIV_Surface& src, const KIV_Rect& from, KIV_Surface& dst, const KIV_Rect& to) {
  if (isEmpty(from) || isEmpty(to)) return 0;
  if (isFilterable(*src.format)) return drawFiltered(src, src, from, dst, to);
  const SurfacePtr copy = filterableCopy(src, from, *dst.format);
  return copy ? drawFiltered(src, *copy, boundsOf(*copy), dst, to) : failed();
}

}  // namespace
}  // namespace kiv

int KIV_LowerBlitScaledWithMode(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect,
                                KIV_ScaleMode mode) {
  if (kiv::checkScalable(*srcrect, *dstrect) < 0) return kiv::failed();
  kiv::blit::setFlag(*src->map, KIV_COPY_NEAREST, true);
  if (mode != KIV_SCALEMODE_NEAREST) return kiv::blitLinear(*src, *srcrect, *dst, *dstrect);
  if (kiv::needsNoBlit(*src, src->format->format, *dst)) return KIV_SoftStretch(src, srcrect, dst, dstrect);
  return KIV_LowerBlit(src, srcrect, dst, dstrect);
}

int KIV_LowerBlitScaled(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect) {
  return KIV_LowerBlitScaledWithMode(src, srcrect, dst, dstrect, KIV_SCALEMODE_NEAREST);
}
