// Conversions between blocks of pixels that belong to no surface.
#include <cstring>

#include "base/support/vectorize.h"
#include "surface/blit/arithmetic.h"
#include "surface/blit/map.h"
#include "surface/format.h"
#include "surface/surface.h"
#include "surface/yuv/convert.h"

namespace kiv {
namespace {

// Lets the blitter see a block of pixels as a surface.
class TemporarySurface {
 public:
  TemporarySurface() = default;
  // A copy would still point at the format_ and map_ of the object it was made from.
  TemporarySurface(const TemporarySurface&) = delete;
  ~TemporarySurface() {
    KIV_ResetBlitMap(&map_);
    // Locals die in reverse order, so in KIV_ConvertPixels() `to` goes while the map of `from` may
    // still name it as its target. That link has to be cut before the surface leaves the stack.
    KIV_ResetMapsTargetingSurface(&surface_);
  }

  int KIV_PrepareTemporarySurface(int width, int height, KIV_PixelFormatEnum code, const void* pixels, int pitch) {
    // Comes first because a made-up code can give a pixel more bytes than the pitch counts for it,
    // and a blit would then run past the end of a row.
    if (!hasConsistentSize(code)) return unknownFormat();
    surface_ = {.flags = KIV_SURFACE_PREALLOCATED,
                .format = &format_,
                .w = width,
                .h = height,
                .pitch = pitch,
                .pixels = const_cast<void*>(pixels),
                .map = &map_,
                .ref_count = 1};
    // surface_ already points at format_, which is filled in place. After a failure the format
    // says nothing of the pixels, so callers must test the result before they blit.
    return KIV_FillPixelFormat(&format_, code);
  }

  KIV_Surface* get() { return &surface_; }

 private:
  KIV_PixelFormat format_{};
  KIV_BlitMap map_;
  KIV_Surface surface_{};
};

int checkBlocks(const void* src, int src_pitch, const void* dst, int dst_pitch) {
  if (!src) return invalidParameter("src");
  if (src_pitch == 0) return invalidParameter("src_pitch");
  if (!dst) return invalidParameter("dst");
  return dst_pitch == 0 ? invalidParameter("dst_pitch") : 0;
}

template <class Action>
void forEachRowPair(int height, const void* src, int src_pitch, void* dst, int dst_pitch, Action action) {
  // The offset is worked out in ptrdiff_t, and a negative pitch works: at -64, row 2 starts 128
  // bytes before the given pointer. A height of 0 or less does nothing.
  for (ptrdiff_t y = 0; y < height; ++y) {
    action(static_cast<const uint8_t*>(src) + y * src_pitch, static_cast<uint8_t*>(dst) + y * dst_pitch);
  }
}

// May work in place.
KIV_VECTORIZED void premultiplyRow(const uint8_t* from, uint8_t* to, int count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    // Pixel i is loaded whole before the same four bytes are written, which is what lets `from`
    // and `to` be the same row.
    Argb8888::store(to + 4 * i, blit::premultiply(Argb8888::load(from + 4 * i)));
  }
}

}  // namespace
}  // namespace kiv

int KIV_ConvertPixels(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                      KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  if (kiv::checkBlocks(src, src_pitch, dst, dst_pitch) < 0) return kiv::failed();
  if (kiv::isFourCC(src_format) || kiv::isFourCC(dst_format)) {
    // At least one side is a FOURCC here, so at most one of the two tests below replaces this
    // choice: ARGB8888 to YV12 takes KIV_ConvertPixels_RGB_to_YUV.
    auto* convert = KIV_ConvertPixels_YUV_to_YUV;
    if (!kiv::isFourCC(src_format)) convert = KIV_ConvertPixels_RGB_to_YUV;
    if (!kiv::isFourCC(dst_format)) convert = KIV_ConvertPixels_YUV_to_RGB;
    return convert(width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch);
  }
  // Has to come before the refusal of indexed formats: between equal formats the bytes are copied
  // as they are, and no palette is needed.
  if (src_format == dst_format) {
    if (width <= 0) return 0;
    const size_t length = KIV_ComputeSurfacePitch(src_format, width, true);
    kiv::forEachRowPair(height, src, src_pitch, dst, dst_pitch,
                        [&](const uint8_t* from, uint8_t* to) { std::memmove(to, from, length); });
    return 0;
  }
  if (kiv::isIndexed(src_format) || kiv::isIndexed(dst_format)) return kiv::fail("Indexed pixel formats not supported");

  kiv::TemporarySurface from;
  kiv::TemporarySurface to;
  if (from.KIV_PrepareTemporarySurface(width, height, src_format, src, src_pitch) < 0 ||
      to.KIV_PrepareTemporarySurface(width, height, dst_format, dst, dst_pitch) < 0) {
    return kiv::failed();
  }
  KIV_Rect whole = {0, 0, width, height};
  return KIV_LowerBlit(from.get(), &whole, to.get(), &whole);
}

int KIV_PremultiplyAlpha(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                         KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  if (kiv::checkBlocks(src, src_pitch, dst, dst_pitch) < 0) return kiv::failed();
  if (src_format != KIV_PIXELFORMAT_ARGB8888) return kiv::invalidParameter("src_format");
  if (dst_format != KIV_PIXELFORMAT_ARGB8888) return kiv::invalidParameter("dst_format");
  if (width <= 0) return 0;
  kiv::forEachRowPair(height, src, src_pitch, dst, dst_pitch,
                      [&](const uint8_t* from, uint8_t* to) { kiv::premultiplyRow(from, to, width); });
  return 0;
}
