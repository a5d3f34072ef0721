// The choice of a blit routine. The families round differently, so their order here decides what applications see.
#include "surface/blit/families.h"
#include "surface/blit/rle.h"
#include "surface/format.h"

namespace kiv::blit {
namespace {

// Applications can make up format codes that no routine was written for.
bool isServed(const KIV_PixelFormat& format) {
  if (hasWideChannels(format)) return format.format == KIV_PIXELFORMAT_ARGB2101010;
  return format.bytes_per_pixel >= 1 && format.bytes_per_pixel <= 4;
}

KIV_BlitFunc chooseRoutine(const KIV_Surface* src) {
  const Request request(src);
  if (request.identity && request.flags == 0) return KIV_BlitCopyRows;
  if (!isServed(request.src) || !isServed(request.dst)) return nullptr;
  // No family has channels of 10 bits, and the generic routine serves them on either side of a palette too.
  if (hasWideChannels(request.src) || hasWideChannels(request.dst)) return KIV_BlitGeneric;
  if (isIndexed(request.src.format)) {
    return request.src.bits_per_pixel < 8 ? KIV_ChooseBitmapBlitter(src) : KIV_ChooseIndex8Blitter(src);
  }
  const auto family = request.flags & KIV_COPY_BLEND ? KIV_ChooseAlphaBlitter : KIV_ChoosePackedBlitter;
  if (const KIV_BlitFunc routine = family(src)) return routine;
  if (const KIV_BlitFunc routine = KIV_ChooseGeneratedBlitter(src)) return routine;
  return isIndexed(request.dst.format) ? nullptr : KIV_BlitGeneric;
}

int install(KIV_Surface* src) {
  KIV_BlitMap& map = *src->map;
  if (map.destination->format->bits_per_pixel < 8) return unsupportedCombination();
  if (KIV_RLEDecodeSurface(src, true) < 0) return failed();
  if ((map.info.flags & KIV_COPY_RLE_DESIRED) && KIV_RLEEncodeSurface(src) == 0) return 0;
  map.driver = KIV_SoftwareBlit;
  map.routine = chooseRoutine(src);
  return map.routine ? 0 : unsupportedCombination();
}

}  // namespace
}  // namespace kiv::blit

int KIV_ChooseBlitter(KIV_Surface* src) {
  const int result = kiv::blit::install(src);
  if (result < 0) KIV_ResetBlitMap(src->map);
  return result;
}
