/*
 * Describes how YUV formats lie in one block of memory: the kind of layout, where the Y, U and V
 * samples start, and how many bytes the block needs. Plane addresses follow from the caller's
 * pitch, whereas the size calculation derives the tightest pitch from the width.
 */
#include "surface/yuv/planes.h"

#include "base/support/failure.h"
#include "base/support/out_parameter.h"

using kiv::yuv::halved;
using kiv::yuv::Layout;
using kiv::yuv::Planes;

std::optional<Layout> kiv::yuv::layoutOf(KIV_PixelFormatEnum format) {
  switch (format) {
    case KIV_PIXELFORMAT_YV12:
    case KIV_PIXELFORMAT_IYUV: return Layout::kPlanar;
    case KIV_PIXELFORMAT_NV12:
    case KIV_PIXELFORMAT_NV21: return Layout::kSemiPlanar;
    case KIV_PIXELFORMAT_YUY2:
    case KIV_PIXELFORMAT_UYVY:
    case KIV_PIXELFORMAT_YVYU: return Layout::kPacked;
    default: return std::nullopt;
  }
}

std::optional<Planes> GetYUVPlanes(int height, KIV_PixelFormatEnum format, const void* pixels, int pitch) {
  // The const is dropped because Planes holds writable pointers, whether the block is read or
  // written.
  auto* start = static_cast<uint8_t*>(const_cast<void*>(pixels));
  const ptrdiff_t luma_size = ptrdiff_t{pitch} * height;
  const ptrdiff_t half_pitch = (ptrdiff_t{pitch} + 1) / 2;
  // Odd sizes round up. For IYUV with pitch 5 and height 3, luma takes 15 bytes and each chroma
  // plane 3 * 2 = 6, so U starts at 15 and V at 21.
  const ptrdiff_t plane_size = half_pitch * halved(height);
  const auto planes = [&](Layout layout, ptrdiff_t y, ptrdiff_t u, ptrdiff_t v, ptrdiff_t chroma_pitch) {
    return Planes{layout, {start + y, start + u, start + v}, pitch, chroma_pitch};
  };
  switch (format) {
    case KIV_PIXELFORMAT_YV12: return planes(Layout::kPlanar, 0, luma_size + plane_size, luma_size, half_pitch);
    case KIV_PIXELFORMAT_IYUV: return planes(Layout::kPlanar, 0, luma_size, luma_size + plane_size, half_pitch);
    // U and V alternate byte by byte, so a chroma row holds both halves: 6 bytes for a pitch of 5.
    case KIV_PIXELFORMAT_NV12: return planes(Layout::kSemiPlanar, 0, luma_size, luma_size + 1, 2 * half_pitch);
    case KIV_PIXELFORMAT_NV21: return planes(Layout::kSemiPlanar, 0, luma_size + 1, luma_size, 2 * half_pitch);
    case KIV_PIXELFORMAT_YUY2: return planes(Layout::kPacked, 0, 1, 3, pitch);
    case KIV_PIXELFORMAT_UYVY: return planes(Layout::kPacked, 1, 0, 2, pitch);
    case KIV_PIXELFORMAT_YVYU: return planes(Layout::kPacked, 0, 3, 1, pitch);
    default:
      kiv::fail("GetYUVPlanes(): Unsupported YUV format: %s", KIV_GetPixelFormatName(format));
      return std::nullopt;
  }
}

// No product of two ints and a small factor reaches 64 bits.
int KIV_CalculateYUVSize(KIV_PixelFormatEnum format, int width, int height, size_t* size, size_t* pitch) {
  const auto layout = kiv::yuv::layoutOf(format);
  if (!layout || width < 0 || height < 0) return -1;
  const bool packed = layout == Layout::kPacked;
  // Packed pixels come in pairs of 4 bytes, so a width of 5 needs 12.
  const size_t row_size = packed ? size_t{4} * halved(width) : width;
  kiv::storeIfWanted(pitch, row_size);
  kiv::storeIfWanted(size, row_size * height + (packed ? 0 : size_t{2} * halved(width) * halved(height)));
  return 0;
}
