// The life of a surface: creation, locking and release.
#include "surface/surface.h"

#include <climits>
#include <cstring>

#include "KIV_cpu.h"
#include "base/support/checked.h"
#include "surface/blit/map.h"
#include "surface/blit/rle.h"
#include "surface/format.h"
#include "surface/palette.h"

// Pins the size of the record and the offsets of three fields, so a change to KIV_Surface that
// shifts any of them stops the build.
static_assert(sizeof(KIV_Surface) == 96 && offsetof(KIV_Surface, pixels) == 32 &&
              offsetof(KIV_Surface, clip_rect) == 64 && offsetof(KIV_Surface, ref_count) == 88);

namespace kiv {
namespace {

constexpr size_t kRowAlignment = 4;

int checkShape(int width, int height, KIV_PixelFormatEnum code) {
  if (width < 0) return invalidParameter("width");
  if (height < 0) return invalidParameter("height");
  return isFourCC(code) ? fail("invalid format") : 0;
}

// The format for the variants that take masks. A bad size is reported before unknown masks.
KIV_PixelFormatEnum formatByMasks(int width, int height, int depth, const ChannelMasks& masks) {
  // KIV_PIXELFORMAT_UNKNOWN is also the callers' sign of failure. checkShape() is called for the
  // error text it sets, which unknownFormat() must not overwrite.
  const KIV_PixelFormatEnum code = KIV_MasksToPixelFormatEnum(depth, masks.r, masks.g, masks.b, masks.a);
  if (code == KIV_PIXELFORMAT_UNKNOWN && checkShape(width, height, code) == 0) unknownFormat();
  return code;
}

// One palette entry per possible index: 2 for 1 bit per pixel, 256 for 8. With two entries, entry
// 1 is made opaque black and entry 0 stays as allocated. The local handle keeps its own hold on
// the palette and lets go of it on return.
int attachDefaultPalette(KIV_PixelFormat& format) {
  const PalettePtr palette(KIV_AllocPalette(1 << format.bits_per_pixel));
  if (!palette) return failed();
  if (palette->color_count == 2) palette->colors[1] = {0, 0, 0, 255};
  return KIV_SetPixelFormatPalette(&format, palette.get());
}

// Everything but the pixels.
SurfacePtr makeRecord(int width, int height, int pitch, KIV_PixelFormatEnum code) {
  if (!hasConsistentSize(code)) return unknownFormat();
  auto record = make<KIV_Surface>();
  if (!record) return outOfMemory();
  FormatPtr format(KIV_AllocFormat(code));
  if (!format || (isIndexed(code) && attachDefaultPalette(*format) < 0)) return failed();
  // The map is held by a bare pointer, so it is taken last: nothing after this check can fail and
  // leak it.
  KIV_BlitMap* map = KIV_NewBlitMap();
  if (!map) return failed();

  // A format with an alpha channel starts out blending. This reads `format` before release()
  // empties the handle below.
  if (format->a_mask) map->info.flags = KIV_COPY_BLEND;
  *record = {.format = format.release(),
             .w = width,
             .h = height,
             .pitch = pitch,
             .clip_rect = {0, 0, width, height},
             .map = map,
             .ref_count = 1};
  // Only a filled record may pass to SurfacePtr, whose deleter KIV_FreeSurface() follows the
  // format and map pointers.
  return SurfacePtr(record.release());
}

}  // namespace

int allocatePixels(KIV_Surface& surface) {
  // Multiplied as size_t, since 40000 rows of 160000 bytes would overflow an int.
  const size_t size = static_cast<size_t>(surface.h) * static_cast<size_t>(surface.pitch);
  surface.pixels = KIV_SIMDAlloc(size);
  if (!surface.pixels) return outOfMemory();
  // Records which allocator the pixels came from, so that releasePixels() picks the matching free
  // function.
  surface.flags |= KIV_SURFACE_SIMD_ALIGNED;
  std::memset(surface.pixels, 0, size);
  return 0;
}

void releasePixels(KIV_Surface& surface) {
  if (surface.flags & KIV_SURFACE_PREALLOCATED) return;
  const auto release = surface.flags & KIV_SURFACE_SIMD_ALIGNED ? KIV_SIMDFree : KIV_free;
  release(std::exchange(surface.pixels, nullptr));
  surface.flags &= ~KIV_SURFACE_SIMD_ALIGNED;
}

bool checkUnlocked(const KIV_Surface& src, const KIV_Surface& dst) {
  const bool unlocked = src.lock_count == 0 && dst.lock_count == 0;
  if (!unlocked) fail("Surfaces must not be locked during blit");
  return unlocked;
}

}  // namespace kiv

// Formats below 8 bits are counted in bits: 10 pixels of 1 bit take 2 bytes, or 4 when padded. 5
// pixels of 3 bytes take 15, or 16 when padded. The final rounding can overflow too, hence the
// second checked product.
size_t KIV_ComputeSurfacePitch(KIV_PixelFormatEnum code, size_t width, bool minimal) {
  const bool whole_bytes = kiv::isFourCC(code) || kiv::bitsPerPixel(code) >= 8;
  const auto length = kiv::checkedMultiply(width, whole_bytes ? kiv::bytesPerPixel(code) : kiv::bitsPerPixel(code));
  if (!length) return SIZE_MAX;
  const size_t bytes = whole_bytes ? *length : kiv::divideRoundingUp(*length, 8);
  if (minimal) return bytes;
  return kiv::checkedMultiply(kiv::divideRoundingUp(bytes, kiv::kRowAlignment), kiv::kRowAlignment).value_or(SIZE_MAX);
}

KIV_Surface* KIV_CreateRGBSurfaceWithFormat(uint32_t /*flags*/, int width, int height, int /*depth*/,
                                            KIV_PixelFormatEnum format) {
  if (kiv::checkShape(width, height, format) < 0) return kiv::failed();
  const size_t pitch = KIV_ComputeSurfacePitch(format, width, false);
  // Also catches the SIZE_MAX of an overflowing row, and makes the cast to int below lossless.
  if (pitch > INT_MAX) return kiv::outOfMemory();
  kiv::SurfacePtr surface = kiv::makeRecord(width, height, static_cast<int>(pitch), format);
  // A surface with no width or no height is valid and keeps null pixels. If allocation fails, the
  // handle frees the half-built surface.
  if (!surface || (width > 0 && height > 0 && kiv::allocatePixels(*surface) < 0)) return kiv::failed();
  return surface.release();
}

KIV_Surface* KIV_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int /*depth*/, int pitch,
                                                KIV_PixelFormatEnum format) {
  if (kiv::checkShape(width, height, format) < 0) return kiv::failed();
  // A pitch of 0 is accepted for any width. Any other must hold the unpadded row: 15 bytes suffice
  // for 5 pixels of 3 bytes.
  if (pitch < 0 || (pitch > 0 && static_cast<size_t>(pitch) < KIV_ComputeSurfacePitch(format, width, true))) {
    return kiv::invalidParameter("pitch");
  }
  kiv::SurfacePtr surface = kiv::makeRecord(width, height, pitch, format);
  if (!surface) return kiv::failed();
  // Makes releasePixels() leave the caller's memory alone.
  surface->flags = KIV_SURFACE_PREALLOCATED;
  surface->pixels = pixels;
  return surface.release();
}

KIV_Surface* KIV_CreateRGBSurface(uint32_t flags, int width, int height, int depth, uint32_t r_mask, uint32_t g_mask,
                                  uint32_t b_mask, uint32_t a_mask) {
  const KIV_PixelFormatEnum code = kiv::formatByMasks(width, height, depth, {r_mask, g_mask, b_mask, a_mask});
  return code ? KIV_CreateRGBSurfaceWithFormat(flags, width, height, depth, code) : nullptr;
}

KIV_Surface* KIV_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, uint32_t r_mask,
                                      uint32_t g_mask, uint32_t b_mask, uint32_t a_mask) {
  const KIV_PixelFormatEnum code = kiv::formatByMasks(width, height, depth, {r_mask, g_mask, b_mask, a_mask});
  return code ? KIV_CreateRGBSurfaceWithFormatFrom(pixels, width, height, depth, pitch, code) : nullptr;
}

// The blit maps are reset on each call, even while other references remain; the rest is torn down
// only with the last one. The record goes last, because every step before it reads its fields.
void KIV_FreeSurface(KIV_Surface* surface) {
  if (!surface || (surface->flags & KIV_SURFACE_DONTFREE)) return;
  KIV_ResetBlitMap(surface->map);
  KIV_ResetMapsTargetingSurface(surface);
  if (--surface->ref_count > 0) return;

  KIV_RLEDecodeSurface(surface, false);
  KIV_SetPixelFormatPalette(surface->format, nullptr);
  KIV_FreeFormat(surface->format);
  kiv::releasePixels(*surface);
  KIV_DeleteBlitMap(surface->map);
  kiv::destroy(surface);
}

// A surface held as runs is decoded before the count rises, so a failed decode leaves the surface
// unlocked.
int KIV_LockSurface(KIV_Surface* surface) {
  if (!surface) return kiv::invalidParameter("surface");
  if (surface->map->stream) {
    if (KIV_RLEDecodeSurface(surface, true) < 0) return kiv::failed();
    surface->flags |= KIV_SURFACE_RLE;  // Tells the last unlock to encode again.
  }
  ++surface->lock_count;
  return 0;
}

// Locks nest: with a count of 2, the first call only lowers it to 1. A call without a matching
// lock does nothing.
void KIV_UnlockSurface(KIV_Surface* surface) {
  if (!surface || surface->lock_count == 0 || --surface->lock_count > 0) return;
  if (!(surface->flags & KIV_SURFACE_RLE)) return;
  // Cleared before encoding, so that if the flag is set afterwards, the encoder set it.
  surface->flags &= ~KIV_SURFACE_RLE;
  KIV_RLEEncodeSurface(surface);
}
