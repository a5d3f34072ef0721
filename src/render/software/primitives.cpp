#include "render/software/primitives.h"

#include "base/support/failure.h"
#include "render/line_walk.h"
#include "render/software/brush.h"
#include "surface/format.h"
#include "surface/surface.h"

using kiv::pixelAt;
using kiv::render::Brush;
using kiv::render::LineWalk;

namespace {

using Points = std::span<const KIV_Point>;

bool coincide(KIV_Point a, KIV_Point b) { return a.x == b.x && a.y == b.y; }

bool contains(const KIV_Rect& clip, KIV_Point point) {
  return point.x >= clip.x && point.y >= clip.y && point.x - clip.x < clip.w && point.y - clip.y < clip.h;
}

kiv::Failure refuseFormat(const char* function) { return kiv::fail("%s(): Unsupported surface format", function); }

int checkDestination(const KIV_Surface* dst, const char* function) {
  if (!dst) return kiv::fail("Parameter '%s(): dst' is invalid", function);
  return dst->format->bits_per_pixel >= 8 ? 0 : refuseFormat(function);
}

// Of the 2-byte formats with alpha, only RGBA5551 has its alpha blended.
bool isBlendable(const KIV_PixelFormat& format) {
  if (format.bytes_per_pixel == 2) return format.a_mask == 0 || format.format == KIV_PIXELFORMAT_RGBA5551;
  return format.bytes_per_pixel == 4 && !kiv::hasWideChannels(format);
}

// A format that is not served is refused only when there is something to draw.
template <class Paint>
int paintPoints(KIV_Surface& dst, Points points, bool served, Paint paint) {
  for (const KIV_Point point : points) {
    if (!contains(dst.clip_rect, point)) continue;
    if (!served) return kiv::unsupported();
    paint(pixelAt(dst, point.x, point.y));
  }
  return 0;
}

int blendPoints(KIV_Surface* dst, Points points, KIV_BlendMode mode, KIV_Color color, const char* function) {
  if (checkDestination(dst, function) < 0) return kiv::failed();
  const Brush brush(*dst->format, mode, color);
  return paintPoints(*dst, points, isBlendable(*dst->format), [&](uint8_t* at) { brush.paint(at); });
}

int drawPoints(KIV_Surface* dst, Points points, uint32_t pixel, const char* function) {
  if (checkDestination(dst, function) < 0) return kiv::failed();
  const int bytes = dst->format->bytes_per_pixel;
  return paintPoints(*dst, points, bytes != 3, [&](uint8_t* at) { kiv::storePixel(at, bytes, pixel); });
}

enum class Dots { kSkipped, kPainted };

// Each segment leaves its end to the next one, unless clipping has moved that end. A dot is a segment of one pixel.
template <class Paint>
void paintSegments(KIV_Surface& dst, Points points, Dots dots, Paint paint) {
  for (size_t end = 1; end < points.size(); ++end) {
    LineWalk line = {points[end - 1], points[end], false};
    if (!KIV_IntersectRectAndLine(&dst.clip_rect, &line.from.x, &line.from.y, &line.to.x, &line.to.y)) continue;
    line.includes_end = !coincide(line.to, points[end]) || (dots == Dots::kPainted && coincide(line.from, line.to));
    line.forEach([&](KIV_Point point) { paint(pixelAt(dst, point.x, point.y)); });
  }
}

bool isOpen(Points points) { return !points.empty() && !coincide(points.front(), points.back()); }

}  // namespace

int KIV_BlendPoint(KIV_Surface* dst, KIV_Point point, KIV_BlendMode mode, KIV_Color color) {
  return blendPoints(dst, {&point, 1}, mode, color, __func__);
}

int KIV_BlendPoints(KIV_Surface* dst, Points points, KIV_BlendMode mode, KIV_Color color) {
  return blendPoints(dst, points, mode, color, __func__);
}

int KIV_BlendLines(KIV_Surface* dst, Points points, KIV_BlendMode mode, KIV_Color color) {
  if (!dst) return kiv::fail("KIV_BlendLines(): Passed NULL destination surface");
  const KIV_PixelFormat& format = *dst->format;
  if (format.bytes_per_pixel != 2 && format.bytes_per_pixel != 4) return refuseFormat(__func__);
  if (kiv::hasWideChannels(format)) return kiv::unsupported();

  Brush brush(format, mode, color);
  // Lines do serve the other 2-byte formats, as the format without alpha that each resembles.
  if (!isBlendable(format)) brush.forceAlpha(format.format == KIV_PIXELFORMAT_ARGB1555 ? 0 : kiv::kOpaque);
  paintSegments(*dst, points, Dots::kSkipped, [&](uint8_t* at) { brush.paint(at); });
  if (isOpen(points)) KIV_BlendPoint(dst, points.back(), mode, color);
  return 0;
}

int KIV_BlendFillRects(KIV_Surface* dst, std::span<const KIV_Rect> rects, KIV_BlendMode mode, KIV_Color color) {
  if (checkDestination(dst, __func__) < 0) return kiv::failed();
  const Brush brush(*dst->format, mode, color);
  for (const KIV_Rect& rect : rects) {
    KIV_Rect area;
    if (!KIV_IntersectRect(&rect, &dst->clip_rect, &area)) continue;
    if (!isBlendable(*dst->format)) return kiv::unsupported();
    for (int row = 0; row < area.h; ++row) brush.paintRow(pixelAt(*dst, area.x, area.y + row), area.w);
  }
  return 0;
}

int KIV_DrawPoint(KIV_Surface* dst, KIV_Point point, uint32_t pixel) {
  return drawPoints(dst, {&point, 1}, pixel, __func__);
}

int KIV_DrawPoints(KIV_Surface* dst, Points points, uint32_t pixel) { return drawPoints(dst, points, pixel, __func__); }

int KIV_DrawLines(KIV_Surface* dst, Points points, uint32_t pixel) {
  if (checkDestination(dst, __func__) < 0) return kiv::failed();
  if (dst->format->bytes_per_pixel == 3) return refuseFormat(__func__);
  kiv::withPixelSize(dst->format->bytes_per_pixel, [&](auto bytes) {
    paintSegments(*dst, points, Dots::kPainted, [=](uint8_t* at) { kiv::storePixel<bytes>(at, pixel); });
  });
  if (isOpen(points)) KIV_DrawPoint(dst, points.back(), pixel);
  return 0;
}
