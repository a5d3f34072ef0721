/*
 * Holds a YUV image in a single block of memory and converts it to RGB on demand. KIV_SWYUV_Create
 * lays the planes out one behind the other, and updates and locks then find their bytes through
 * each plane's pitch and rows. Conversion starts from the whole image, whatever part is wanted. If
 * a part or another size is asked for, the result first goes to an RGB surface kept in the image
 * and is stretched from there.
 */
#include "render/yuv_texture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/support/checked.h"
#include "base/support/saturate.h"
#include "render/rows.h"

using namespace kiv::render;
using namespace kiv::yuv;

namespace {

using Image = KIV_SWYUVTexture;

// Sets the pitch and height of every plane; false when a pitch is no int.
bool layOut(Image& image) {
  // Planes that a layout lacks keep a pitch and height of 0, so they add nothing to the sizes and
  // offsets computed later. With a chroma step of 1, a planar image of 6 x 4 gets planes of 24, 6
  // and 6 bytes.
  const int chroma_w = halved(image.w);
  const bool packed = image.layout == Layout::kPacked;
  const auto pitch = kiv::checkedMultiply<int>(chroma_w, chromaStep(image.layout));
  if (!pitch) return false;
  image.planes[0] = {.pitch = packed ? *pitch : image.w, .rows = image.h};
  if (!packed) image.planes[1] = {.pitch = *pitch, .rows = halved(image.h)};
  if (image.layout == Layout::kPlanar) image.planes[2] = image.planes[1];
  return true;
}

// Widened before multiplying, since pitch times rows can exceed an int.
size_t sizeOf(const Image::Plane& plane) { return static_cast<size_t>(plane.pitch) * plane.rows; }

size_t sizeOf(const Image& image) {
  return sizeOf(image.planes[0]) + sizeOf(image.planes[1]) + sizeOf(image.planes[2]);
}

bool isWhole(const Image& image, const KIV_Rect& rect) {
  return rect.x == 0 && rect.y == 0 && rect.w == image.w && rect.h == image.h;
}

// `block` is in bytes and rows. One that begins between two chroma samples can reach past the plane, and is cut.
void store(const Image::Plane& plane, const KIV_Rect& block, Plane from) {
  // In a plane of 3 rows, a block of 2 rows from row 2 is cut to 1; one that begins at row 3
  // leaves 0, and nothing is copied.
  const int rows = std::min(block.h, plane.rows - block.y);
  if (rows <= 0) return;
  copyRows(from, plane.bytes + ptrdiff_t{block.y} * plane.pitch + block.x, plane.pitch,
           std::min(block.w, plane.pitch - block.x), rows);
}

// The division comes before the multiplication so that an offset falls on the start of a sample:
// with 2 bytes per sample, x = 5 gives byte 4, where 5 * 2 / 2 would give 5, the middle of a pair.
KIV_Rect chromaBlock(const KIV_Rect& rect, int bytes_per_sample) {
  return {rect.x / 2 * bytes_per_sample, rect.y / 2, halved(rect.w) * bytes_per_sample, halved(rect.h)};
}

int prepareStretch(Image& image, uint32_t format, int w, int h, void* pixels, int pitch) {
  // Both surfaces depend on the format, so a new one replaces both. The image's own size is fixed,
  // so `stretch` needs no check of it.
  if (!image.stretch || image.stretch->format->format != format) {
    image.display.reset();
    image.stretch = kiv::makeSurface(image.w, image.h, format);
    if (!image.stretch) return kiv::failed();
  }
  if (!image.display) image.display.reset(KIV_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 0, pitch, format));
  if (!image.display) return kiv::failed();
  // A reused wrapper still describes the previous destination, whose memory may be gone by now, so
  // it is pointed at the current one before each use.
  image.display->w = w;
  image.display->h = h;
  image.display->pixels = pixels;
  image.display->pitch = pitch;
  return 0;
}

}  // namespace

Image* KIV_SWYUV_Create(uint32_t format, int w, int h) {
  const std::optional<Layout> layout = layoutOf(format);
  if (!layout) return kiv::fail("Unsupported YUV format");
  auto image = kiv::make<Image>(format, *layout, w, h);
  if (!image || !layOut(*image)) return kiv::outOfMemory();
  image->pixels.reset(static_cast<uint8_t*>(KIV_SIMDAlloc(sizeOf(*image))));
  if (!image->pixels) return kiv::outOfMemory();
  std::memset(image->pixels.get(), 0, sizeOf(*image));  // Every change converts all of it, also what was never set.

  uint8_t* next = image->pixels.get();
  // The order matters to the conversion, which is given only the first plane's address and pitch.
  for (Image::Plane& plane : image->planes) {
    plane.bytes = next;
    next += sizeOf(plane);
  }
  return image.release();
}

void KIV_SWYUV_Destroy(Image* image) { kiv::destroy(image); }

void KIV_SWYUV_Update(Image* image, const KIV_Rect& rect, Plane pixels) {
  if (image->layout == Layout::kPacked) {
    // Two neighbouring pixels share 4 bytes: a rectangle with x = 2 and w = 6 starts at byte 4 and
    // takes 12 bytes per row.
    store(image->planes[0], {2 * rect.x, rect.y, 4 * halved(rect.w), rect.h}, pixels);
    return;
  }
  if (isWhole(*image, rect)) {
    std::memmove(image->pixels.get(), pixels.bytes, sizeOf(*image));
    return;
  }
  store(image->planes[0], rect, pixels);
  // The source's chroma follows its rect.h luma rows at half their pitch. For a planar 4 x 4
  // rectangle with a pitch of 8, the first chroma plane starts at byte 32 with a pitch of 4, and
  // the second at 32 + 2 * 4 = 40.
  const uint8_t* chroma = pixels.bytes + ptrdiff_t{rect.h} * pixels.pitch;
  const int chroma_pitch = halved(pixels.pitch);
  if (image->layout == Layout::kPlanar) {
    const KIV_Rect block = chromaBlock(rect, 1);
    store(image->planes[1], block, {chroma, chroma_pitch});
    store(image->planes[2], block, {chroma + ptrdiff_t{block.h} * chroma_pitch, chroma_pitch});
  } else {
    KIV_Rect block = chromaBlock(rect, 2);
    block.y = halved(rect.y);
    store(image->planes[1], block, {chroma, kiv::saturate<int>(int64_t{2} * chroma_pitch)});
  }
}

void KIV_SWYUV_UpdatePlanar(Image* image, const KIV_Rect& rect, Plane y, Plane u, Plane v) {
  // Planes are stored in the order of the format: U comes second in IYUV, and V in the other
  // planar one.
  const bool u_first = image->format == KIV_PIXELFORMAT_IYUV;
  store(image->planes[0], rect, y);
  store(image->planes[1], chromaBlock(rect, 1), u_first ? u : v);
  store(image->planes[2], chromaBlock(rect, 1), u_first ? v : u);
}

void KIV_SWYUV_UpdateNV(Image* image, const KIV_Rect& rect, Plane y, Plane uv) {
  store(image->planes[0], rect, y);
  // The pairs are copied as they come, so the caller must supply them in the byte order of the
  // image's format.
  store(image->planes[1], chromaBlock(rect, 2), uv);
}

int KIV_SWYUV_Lock(Image* image, const KIV_Rect& rect, void** pixels, int* pitch) {
  // One pointer and one pitch cannot describe the same part of several planes. The offset below
  // may therefore assume 2 bytes per pixel: in the other layouts x and y are 0 here.
  if (image->layout != Layout::kPacked && !isWhole(*image, rect)) {
    return kiv::fail("YV12, IYUV, NV12, NV21 textures only support full surface locks");
  }
  const Image::Plane& first = image->planes[0];
  *pixels = first.bytes + ptrdiff_t{rect.y} * first.pitch + ptrdiff_t{rect.x} * 2;
  *pitch = first.pitch;
  return 0;
}

int KIV_SWYUV_CopyToRGB(Image* image, const KIV_Rect& source, uint32_t format, int w, int h, void* pixels, int pitch) {
  const auto convert_into = [&](void* to, int to_pitch) {
    const Image::Plane& first = image->planes[0];
    return KIV_ConvertPixels(image->w, image->h, image->format, first.bytes, first.pitch, format, to, to_pitch);
  };
  // Without cropping or scaling the conversion writes straight to the destination and needs
  // neither helper surface.
  if (isWhole(*image, source) && w == image->w && h == image->h) return convert_into(pixels, pitch);

  if (prepareStretch(*image, format, w, h, pixels, pitch) < 0) return kiv::failed();
  if (convert_into(image->stretch->pixels, image->stretch->pitch) < 0) return kiv::failed();
  return KIV_SoftStretch(image->stretch.get(), &source, image->display.get(), nullptr);
}
