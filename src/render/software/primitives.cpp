/*
 * Draws points, lines and rectangles on a surface, either blending a colour or storing a ready
 * pixel value. The public functions check the destination, choose a routine for its format and
 * clip each shape to clip_rect, because the routines themselves do not clip. Blended shapes share
 * one Brush per call. Polylines are split so that joints are not blended twice.
 */
#include "render/software/primitives.h"

#include "base/support/failure.h"
#include "render/software/blend_routines.h"
#include "surface/format.h"
#include "surface/surface.h"

using kiv::pixelAt;
using kiv::render::Brush;
using kiv::render::LineWalk;
using kiv::render::pickAreaFuncs;

namespace {

using Points = std::span<const KIV_Point>;

bool coincide(KIV_Point a, KIV_Point b) { return a.x == b.x && a.y == b.y; }

// The right and bottom edges are outside: a clip at x 10 with width 5 takes 10 to 14, and an empty
// clip takes nothing.
bool contains(const KIV_Rect& clip, KIV_Point point) {
  return point.x >= clip.x && point.y >= clip.y && point.x - clip.x < clip.w && point.y - clip.y < clip.h;
}

// `function` is the public function's __func__, so that the message names what the application
// called.
kiv::Failure refuseFormat(const char* function) { return kiv::fail("%s(): Unsupported surface format", function); }

int checkDestination(const KIV_Surface* dst, const char* function) {
  if (!dst) return kiv::fail("Parameter '%s(): dst' is invalid", function);
  return dst->format->bits_per_pixel >= 8 ? 0 : refuseFormat(function);
}

// A format that is not served is refused only when there is something to draw.
template <class Paint>
int paintPoints(const KIV_Surface& dst, Points points, bool served, Paint paint) {
  // Points outside the clip are passed over before the format matters. A point listed twice is
  // painted twice, which shows when blending.
  for (const KIV_Point point : points) {
    if (!contains(dst.clip_rect, point)) continue;
    if (!served) return kiv::unsupported();
    paint(point);
  }
  return 0;
}

int blendPoints(KIV_Surface* dst, Points points, KIV_BlendMode mode, KIV_Color color, const char* function) {
  if (checkDestination(dst, function) < 0) return kiv::failed();
  const Brush brush(mode, color);
  const auto blend = pickAreaFuncs(*dst->format).point;
  // `blend` may be null here, but paintPoints calls the lambda only when the format is served.
  return paintPoints(*dst, points, blend != nullptr, [&](KIV_Point point) { blend(*dst, point, brush); });
}

int drawPoints(KIV_Surface* dst, Points points, uint32_t pixel, const char* function) {
  if (checkDestination(dst, function) < 0) return kiv::failed();
  const int bytes = dst->format->bytes_per_pixel;
  return paintPoints(*dst, points, bytes != 3,
                     [&](KIV_Point point) { kiv::storePixel(pixelAt(*dst, point.x, point.y), bytes, pixel); });
}

// Expects a line that is already clipped. The pixel size is a template argument, so it is not
// tested at every pixel.
template <int Bytes>
void drawLine(KIV_Surface& dst, const LineWalk& line, uint32_t pixel) {
  line.forEach([&](KIV_Point point) { kiv::storePixel<Bytes>(pixelAt(dst, point.x, point.y), pixel); });
}

constexpr auto KIV_DrawLine_8bit = drawLine<1>;
constexpr auto KIV_DrawLine_16bit = drawLine<2>;
constexpr auto KIV_DrawLine_32bit = drawLine<4>;

enum class Dots { kSkipped, kPainted };

// Each segment leaves its end to the next one, unless clipping has moved that end. A dot is a segment of one pixel.
template <class Paint>
void paintSegments(const KIV_Surface& dst, Points points, Dots dots, Paint paint) {
  // Starting at 1 means that no point or a single one makes no segment.
  for (size_t end = 1; end < points.size(); ++end) {
    LineWalk line = {points[end - 1], points[end], false};
    // Clipping moves the ends of this copy only, and `points` keeps the originals for the
    // comparison below.
    if (!KIV_IntersectRectAndLine(&dst.clip_rect, &line.from.x, &line.from.y, &line.to.x, &line.to.y)) continue;
    // From (0,0) to (10,0) unclipped, x runs from 0 to 9 and the next segment paints 10. Clipped
    // to a width of 5, the end becomes (4,0), which no other segment starts from, so it is
    // included.
    line.includes_end = !coincide(line.to, points[end]) || (dots == Dots::kPainted && coincide(line.from, line.to));
    paint(line);
  }
}

// In a closed outline the last point is the first segment's start, and painting it again would
// blend it twice.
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
  // Lines have a picker of their own and skip checkDestination, as they serve formats that the
  // other shapes do not.
  const auto blend = KIV_PickBlendLineFunc(*dst->format);
  if (!blend) return kiv::hasWideChannels(*dst->format) ? kiv::unsupported() : refuseFormat(__func__);
  const Brush brush(mode, color);
  // A repeated point is skipped here, since the following segment or the final point paints it,
  // and a dot would blend it once more.
  paintSegments(*dst, points, Dots::kSkipped, [&](const LineWalk& line) { blend(*dst, line, brush); });
  if (isOpen(points)) KIV_BlendPoint(dst, points.back(), mode, color);
  return 0;
}

int KIV_BlendFillRects(KIV_Surface* dst, std::span<const KIV_Rect> rects, KIV_BlendMode mode, KIV_Color color) {
  if (checkDestination(dst, __func__) < 0) return kiv::failed();
  const Brush brush(mode, color);
  const auto blend = pickAreaFuncs(*dst->format).fill;
  for (const KIV_Rect& rect : rects) {
    KIV_Rect area;
    // The routine gets the clipped area. Rectangles that overlap blend twice where they do.
    if (!KIV_IntersectRect(&rect, &dst->clip_rect, &area)) continue;
    if (!blend) return kiv::unsupported();
    blend(*dst, area, brush);
  }
  return 0;
}

int KIV_DrawPoint(KIV_Surface* dst, KIV_Point point, uint32_t pixel) {
  return drawPoints(dst, {&point, 1}, pixel, __func__);
}

int KIV_DrawPoints(KIV_Surface* dst, Points points, uint32_t pixel) { return drawPoints(dst, points, pixel, __func__); }

int KIV_DrawLines(KIV_Surface* dst, Points points, uint32_t pixel) {
  if (checkDestination(dst, __func__) < 0) return kiv::failed();
  const int bytes = dst->format->bytes_per_pixel;
  // Refused even if nothing would be drawn, unlike in KIV_DrawPoints.
  if (bytes == 3) return refuseFormat(__func__);
  const auto draw = bytes == 4 ? KIV_DrawLine_32bit : bytes == 2 ? KIV_DrawLine_16bit : KIV_DrawLine_8bit;
  // Storing a pixel twice changes nothing, so dots can be painted. That is what makes two equal
  // points show up, as isOpen is false for them.
  paintSegments(*dst, points, Dots::kPainted, [&](const LineWalk& line) { draw(*dst, line, pixel); });
  if (isOpen(points)) KIV_DrawPoint(dst, points.back(), pixel);
  return 0;
}
