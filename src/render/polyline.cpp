// The three line methods. Each covers a point that two segments share once, which shows when lines are blended.
#include <algorithm>
#include <cmath>

#include "base/support/checked.h"
#include "render/drawing.h"
#include "render/line_walk.h"
#include "render/renderer.h"
#include "render/scratch.h"

using namespace kiv::render;
using kiv::saturate;

namespace {

using Points = std::span<const KIV_FPoint>;

// Each point has the four corners of its pixel: 0 to 3 are the previous point's, 4 to 7 the current one's.
constexpr uint8_t kOwnPixel[] = {4, 5, 6, 4, 6, 7};
// Two triangles join the facing edges: going right, corners 1 and 2 of the previous pixel are
// connected to 4 and 7 of the current one.
constexpr uint8_t kRight[] = {1, 4, 7, 1, 7, 2};
constexpr uint8_t kLeft[] = {5, 0, 3, 5, 3, 6};
constexpr uint8_t kDown[] = {2, 5, 4, 2, 4, 3};
constexpr uint8_t kUp[] = {6, 1, 0, 6, 0, 7};
// A diagonal gap takes four triangles. These twelve indices are the largest pattern, which is why
// kDownRight is used to size the index buffer.
constexpr uint8_t kDownRight[] = {1, 5, 4, 1, 4, 2, 2, 4, 7, 2, 7, 3};
constexpr uint8_t kDownLeft[] = {4, 0, 5, 5, 0, 3, 5, 3, 6, 6, 3, 2};
constexpr uint8_t kUpRight[] = {0, 4, 7, 0, 7, 1, 1, 7, 6, 1, 6, 2};
constexpr uint8_t kUpLeft[] = {6, 5, 1, 6, 1, 0, 7, 6, 0, 7, 0, 3};

// The triangles that fill the gap between the pixels of two points.
std::span<const uint8_t> bridge(KIV_FPoint from, KIV_FPoint to) {
  if (from.y == to.y) return from.x < to.x ? kRight : kLeft;
  if (from.x == to.x) return from.y < to.y ? kDown : kUp;
  if (from.y < to.y) return from.x < to.x ? kDownRight : kDownLeft;
  return from.x < to.x ? kUpRight : kUpLeft;
}

// Draws each point as a pixel-sized quad and fills the gaps between neighbours with triangles. All
// corners are already scaled when they are queued.
int queueLinesAsGeometry(KIV_Renderer* renderer, Points points) {
  // At most 6 indices for a pixel and 12 for a bridge, so 18 for each point; the product has to
  // fit the int used for the count.
  const auto most_indices = kiv::checkedMultiply<int>(points.size(), std::size(kOwnPixel) + std::size(kDownRight));
  if (!most_indices) return kiv::outOfMemory();
  Scratch<KIV_FPoint> corners(4 * points.size());
  // The first point has no bridge, which saves 12: three points need at most 54 - 12 = 42 indices.
  Scratch<int32_t> indices(*most_indices - std::size(kDownRight));
  if (!corners || !indices) return kiv::outOfMemory();

  int vertex_count = 0;
  int index_count = 0;
  const auto add_triangles = [&](std::span<const uint8_t> pattern) {
    // Runs after the current corners are added, so the last eight vertices are the two pixels. For
    // the first point only 4 to 7 are valid: with 4 vertices, corner 4 becomes 4 - 8 + 4 = 0.
    for (const uint8_t corner : pattern) indices[index_count++] = vertex_count - 8 + corner;
  };
  const bool closed = coincide(points.front(), points.back());
  KIV_FPoint previous{};
  for (const KIV_FPoint& point : points) {
    const bool is_first = vertex_count == 0;
    const Quad pixel = cornersOf(renderer->view.scaled({point.x, point.y, 1, 1}));
    for (const KIV_FPoint& corner : pixel) corners[vertex_count++] = corner;
    // In a closed line the last point covers the same pixel as the first, so the first one leaves
    // it out.
    if (!is_first || !closed) add_triangles(kOwnPixel);
    if (!is_first) add_triangles(bridge(previous, pixel[0]));
    previous = pixel[0];
  }
  return KIV_QueueGeometryCommand(renderer, nullptr,
                                  {.positions = {corners.data()},
                                   .colors = {&renderer->draw_color, 0},
                                   .vertex_count = vertex_count,
                                   .indices = indices.data(),
                                   .index_count = index_count});
}

// How many logical units along one axis are worth walking. The floor on the scale bounds the number of points.
int visibleUnits(double viewport_size, float scale) {
  // A viewport of 640 at scale 0.5 gives 1280 units. At 0.001 the floor applies and gives 640 * 64
  // = 40960.
  constexpr float kSmallestScale = 1.0f / 64;
  const bool shrinks = scale > 0 && scale < 1;
  return saturate<int>(shrinks ? std::ceil(viewport_size / std::max(scale, kSmallestScale)) : viewport_size);
}

int KIV_QueueLineAsPoints(KIV_Renderer* renderer, LineWalk line) {
  const View& view = renderer->view;
  const KIV_Rect visible = {0, 0, visibleUnits(view.viewport.w, view.scale.x),
                            visibleUnits(view.viewport.h, view.scale.y)};
  // Moves the end points of the local copy into the visible area, so the count below is that of
  // the clipped line. A line wholly outside is a success with nothing queued.
  if (!KIV_IntersectRectAndLine(&visible, &line.from.x, &line.from.y, &line.to.x, &line.to.y)) return 0;
  Scratch<KIV_FPoint> points(line.count());
  if (!points) return kiv::outOfMemory();
  KIV_FPoint* next = points.data();
  line.forEach([&](KIV_Point point) { *next++ = toFloat(point); });
  return queuePoints(renderer, points.all());
}

KIV_Point nearestPixel(KIV_FPoint point) {
  return {saturate<int>(std::round(point.x)), saturate<int>(std::round(point.y))};
}

// The scaled extent of a horizontal or vertical segment along its axis.
struct Run {
  float start;
  float length;
};

// A segment without its end must omit `to`, even where `to` is the lower coordinate; then the
// start moves up by one unit. At scale 1, from 5 to 2 covers 3 to 5 without the end and 2 to 5
// with it.
Run runBetween(float from, float to, bool includes_end, float scale) {
  const float low = std::min(from, to);
  const float start = scale * low;
  return {!includes_end && to < from ? scale + start : start,
          scale * (std::max(from, to) - low + (includes_end ? 1 : 0))};
}

// Horizontal and vertical segments are collected as rectangles and filled by one command at the
// end, while slanted ones are queued as points right away. A slanted segment that fails does not
// stop the others, but its error is returned.
int KIV_DrawLinesAsPoints(KIV_Renderer* renderer, Points points) {
  const size_t segments = points.size() - 1;
  Scratch<KIV_FRect> rects(segments);
  if (!rects) return kiv::outOfMemory();

  const KIV_FPoint scale = renderer->view.scale;
  size_t rect_count = 0;
  bool drew_any = false;
  int result = 0;
  for (size_t i = 0; i < segments; ++i) {
    const KIV_FPoint from = points[i];
    const KIV_FPoint to = points[i + 1];
    const bool is_final = i + 1 == segments;
    // Repeated points add nothing, except at the end, where the final segment may still have to
    // draw the last point.
    if (!is_final && coincide(from, to)) continue;
    // Every segment leaves its end to the next one. The final one draws it too, unless the line
    // returns to its first point, which an earlier segment has covered. If nothing was drawn
    // before, there is no such segment and the end is kept.
    const bool includes_end = is_final && (!drew_any || !coincide(points.front(), to));
    drew_any = true;

    if (from.x == to.x) {
      const Run run = runBetween(from.y, to.y, includes_end, scale.y);
      rects[rect_count++] = {scale.x * from.x, run.start, scale.x, run.length};
    } else if (from.y == to.y) {
      const Run run = runBetween(from.x, to.x, includes_end, scale.x);
      rects[rect_count++] = {run.start, scale.y * from.y, run.length, scale.y};
    } else if (KIV_QueueLineAsPoints(renderer, {nearestPixel(from), nearestPixel(to), includes_end}) < 0) {
      result = kiv::failed();
    }
  }
  if (rect_count > 0 && KIV_QueueFillRectsCommand(renderer, rects.first(rect_count)) < 0) return kiv::failed();
  return result;
}

}  // namespace

// Needs at least one point, since the methods below read the first one or subtract one from the
// unsigned count.
int kiv::render::queuePolyline(KIV_Renderer* renderer, Points points) {
  if (renderer->line_method == KIV_LineMethod::kGeometry) return queueLinesAsGeometry(renderer, points);
  // The points go to the driver unscaled on this path, so a scaled view has to use the method
  // below.
  if (renderer->line_method == KIV_LineMethod::kLines && !renderer->view.isScaled()) {
    return KIV_QueueDrawLinesCommand(renderer, points);
  }
  return KIV_DrawLinesAsPoints(renderer, points);
}
