// Surfaces as the rest of the library sees them: an owning handle, pixel addresses, and scaled blits with a mode.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_surface.h"
#include "base/support/owned.h"

// Bytes in a row of `width` pixels, rounded up to a multiple of 4 unless `minimal`. SIZE_MAX when that overflows.
size_t KIV_ComputeSurfacePitch(KIV_PixelFormatEnum code, size_t width, bool minimal);

// KIV_UpperBlitScaled() and KIV_LowerBlitScaled(); any mode but nearest filters linearly.
int KIV_UpperBlitScaledWithMode(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect,
                                KIV_ScaleMode mode);
int KIV_LowerBlitScaledWithMode(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect,
                                KIV_ScaleMode mode);

namespace kiv {

using SurfacePtr = Handle<KIV_Surface, KIV_FreeSurface>;

// Empty, with the error text set, on failure.
inline SurfacePtr makeSurface(int width, int height, KIV_PixelFormatEnum format) {
  return SurfacePtr(KIV_CreateRGBSurfaceWithFormat(0, width, height, 0, format));
}

constexpr KIV_Rect boundsOf(const KIV_Surface& surface) { return {0, 0, surface.w, surface.h}; }

inline uint8_t* rowAt(const KIV_Surface& surface, int y) {
  return static_cast<uint8_t*>(surface.pixels) + ptrdiff_t{y} * surface.pitch;
}

// For formats of at least 8 bits. The address may be unaligned: go through loadPixel() and storePixel().
inline uint8_t* pixelAt(const KIV_Surface& surface, int x, int y) {
  return rowAt(surface, y) + ptrdiff_t{x} * surface.format->bytes_per_pixel;
}

// Gives a surface zeroed pixels of its own. Gives 0 or -1.
int allocatePixels(KIV_Surface& surface);

// Frees the pixels of a surface, unless they are the application's.
void releasePixels(KIV_Surface& surface);

// Sets the error text and gives false when either surface of a blit is locked.
bool checkUnlocked(const KIV_Surface& src, const KIV_Surface& dst);

// Sets every pixel of a rectangle that lies inside a surface of 1 to 4 bytes per pixel.
void fillPixels(KIV_Surface& surface, const KIV_Rect& rect, uint32_t pixel);

// Whether the surface is held as runs. Its blits then draw the runs, and the pixels that a surface over the caller's
// keeps are not to be touched before a lock.
constexpr bool mustLock(const KIV_Surface& surface) {
  return (surface.flags & KIV_SURFACE_RLE) && surface.lock_count == 0;
}

// Keeps the pixels of a surface reachable for a scope, by locking it if it is held as runs.
class PixelAccess {
 public:
  explicit PixelAccess(KIV_Surface& surface) {
    if (!mustLock(surface)) return;
    granted_ = KIV_LockSurface(&surface) == 0;
    if (granted_) lock_.reset(&surface);
  }

  // False, with the error text set, when there was no memory for the pixels.
  explicit operator bool() const { return granted_; }

 private:
  Handle<KIV_Surface, KIV_UnlockSurface> lock_;
  bool granted_ = true;
};

}  // namespace kiv
