// Filling rectangles with one pixel value.
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "surface/blit/spans.h"
#include "surface/rect.h"
#include "surface/surface.h"

namespace kiv {
namespace {

template <int Bytes>
KIV_VECTORIZED void fillRows(uint8_t* first, int pitch, uint32_t pixel, int width, int height) {
  for (ptrdiff_t y = 0; y < height; ++y) {
    uint8_t* row = first + y * pitch;
    if (Bytes == 3 && y > 0) {  // The loop does not vectorise for that size.
      std::memmove(row, first, static_cast<size_t>(width) * Bytes);
    } else {
      blit::forEachAligned<Bytes>(row, width, [&](ptrdiff_t x) { storePixel<Bytes>(row + x * Bytes, pixel); });
    }
  }
}

constexpr auto KIV_FillRows8 = fillRows<1>;
constexpr auto KIV_FillRows16 = fillRows<2>;
constexpr auto KIV_FillRows24 = fillRows<3>;
constexpr auto KIV_FillRows32 = fillRows<4>;
constexpr decltype(KIV_FillRows8) kFillers[] = {KIV_FillRows8, KIV_FillRows16, KIV_FillRows24, KIV_FillRows32};

int fillSubByte(KIV_Surface& dst, const KIV_Rect* rects, int count, uint32_t color) {
  const bool whole = count == 1 && rects->x == 0 && rects->y == 0 && rects->w == dst.w && rects->h == dst.h;
  if (!whole || dst.format->bits_per_pixel != 4) return fail("KIV_FillRects(): Unsupported surface format");
  std::memset(dst.pixels, static_cast<int>((color & 0xF) * 0x11), static_cast<size_t>(dst.h) * dst.pitch);
  return 0;
}

}  // namespace

void fillPixels(KIV_Surface& surface, const KIV_Rect& rect, uint32_t pixel) {
  const int bytes = surface.format->bytes_per_pixel;
  int width = rect.w;
  int height = rect.h;
  // Rows that follow one another make one long row, which spares a start and an end for each. Not so for pixels of
  // three bytes, whose rows after the first are copies, quicker than storing pixels that do not vectorise.
  if (bytes != 3 && surface.pitch == width * bytes && int64_t{width} * height <= INT_MAX) {
    width *= height;
    height = 1;
  }
  kFillers[bytes - 1](pixelAt(surface, rect.x, rect.y), surface.pitch, pixel, width, height);
}

}  // namespace kiv

int KIV_FillRect(KIV_Surface* dst, const KIV_Rect* rect, uint32_t color) {
  if (!dst) return kiv::invalidParameter("KIV_FillRect(): dst");
  if (!rect && kiv::isEmpty(dst->clip_rect)) return 0;
  return KIV_FillRects(dst, rect ? rect : &dst->clip_rect, 1, color);
}

int KIV_FillRects(KIV_Surface* dst, const KIV_Rect* rects, int count, uint32_t color) {
  if (!dst) return kiv::invalidParameter("KIV_FillRects(): dst");
  if (dst->w == 0 || dst->h == 0) return 0;
  if (kiv::mustLock(*dst) || !dst->pixels) return kiv::fail("KIV_FillRects(): You must lock the surface");
  if (!rects) return kiv::invalidParameter("KIV_FillRects(): rects");
  if (dst->format->bits_per_pixel < 8) return kiv::fillSubByte(*dst, rects, count, color);
  if (dst->format->bytes_per_pixel > std::size(kiv::kFillers)) return kiv::fail("Unsupported pixel format");

  for (int i = 0; i < count; ++i) {
    KIV_Rect visible;
    if (KIV_IntersectRect(&rects[i], &dst->clip_rect, &visible)) kiv::fillPixels(*dst, visible, color);
  }
  return 0;
}
