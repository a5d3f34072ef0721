// When a surface is held as runs, and its way into that state and out again.
#include "surface/blit/rle.h"

#include "surface/blit/map.h"
#include "surface/format.h"
#include "surface/surface.h"

namespace {

// Moves a surface between plain pixels and a stream of runs. Encoding first turns an earlier
// stream back into pixels, then checks format, lock and copy flags, and picks alpha runs for a
// blended surface with an alpha mask, colour-key runs otherwise. Flags and driver are set only
// once an encoder has stored its stream, and the pixels are released after that because the
// encoders read them.
bool canBeEncoded(const KIV_Surface& surface) {
  const KIV_PixelFormat& format = *surface.format;
  if (format.bits_per_pixel < 8 || kiv::hasWideChannels(format)) return false;
  // Whoever holds a lock, and a blit of the surface onto itself, needs the pixels.
  if (!surface.pixels || surface.lock_count > 0 || surface.map->destination == &surface) return false;

  constexpr uint32_t kBeyondRuns =
      KIV_COPY_MODULATE_COLOR | KIV_COPY_ADD | KIV_COPY_MOD | KIV_COPY_MUL | KIV_COPY_NEAREST;
  // Without alpha in the pixels, surface alpha can be applied while runs are drawn; elsewhere
  // KIV_COPY_MODULATE_ALPHA rules runs out too.
  const bool mixes_by_surface_alpha = !format.a_mask && format.bytes_per_pixel > 1;
  return !(surface.map->info.flags & (mixes_by_surface_alpha ? kBeyondRuns : kBeyondRuns | KIV_COPY_MODULATE_ALPHA));
}

}  // namespace

int KIV_RLEEncodeSurface(KIV_Surface* surface) {
  if (KIV_RLEDecodeSurface(surface, true) < 0 || !canBeEncoded(*surface)) return -1;

  KIV_BlitMap& map = *surface->map;
  if (surface->format->a_mask && (map.info.flags & KIV_COPY_BLEND)) {
    if (KIV_RLEEncodeAlpha(surface) < 0) return -1;
    map.info.flags |= KIV_COPY_RLE_ALPHAKEY;
    map.driver = KIV_RLEBlitAlpha;
  } else {
    if (!(map.info.flags & KIV_COPY_COLORKEY) || !map.identity || KIV_RLEEncodeColorKey(surface) < 0) return -1;
    map.info.flags |= KIV_COPY_RLE_COLORKEY;
    map.driver = KIV_RLEBlitColorKey;
  }
  kiv::releasePixels(*surface);
  surface->flags |= KIV_SURFACE_RLE;
  return 0;
}

int KIV_RLEDecodeSurface(KIV_Surface* surface, bool restore) {
  KIV_BlitMap& map = *surface->map;
  if (!map.stream) return 0;
  if (restore && !(surface->flags & KIV_SURFACE_PREALLOCATED)) {
    if (kiv::allocatePixels(*surface) < 0) return kiv::failed();
    (map.info.flags & KIV_COPY_RLE_COLORKEY ? kiv::blit::restoreColorKeyRuns : kiv::blit::restoreAlphaRuns)(*surface);
  }
  surface->flags &= ~KIV_SURFACE_RLE;
  // Restoring picks its decoder by these flags and reads the stream, so both may go only after it.
  map.info.flags &= ~kiv::blit::kEncodingFlags;
  map.stream.reset();
  map.driver = nullptr;
  return 0;
}
