// What the drawing calls share.
#pragma once

#include <array>
#include <span>

#include "KIV_render.h"
#include "render/geometry.h"

// Queues one rectangle of the scale's size for each point.
int KIV_QueuePointsAsRects(KIV_Renderer* renderer, std::span<const KIV_FPoint> points);

// Draws checked geometry, turning each pair of triangles that forms an upright rectangle into a fill or a copy, which
// the processor does far faster. Flushes as a drawing call does.
int KIV_SoftGeometryAsRects(KIV_Renderer* renderer, KIV_Texture* texture, const kiv::render::Geometry& geometry);

namespace kiv::render {

// Clockwise from the top left.
using Quad = std::array<KIV_FPoint, 4>;

constexpr Quad quadBetween(KIV_FPoint first, KIV_FPoint last) {
  return {first, {last.x, first.y}, last, {first.x, last.y}};
}

constexpr Quad cornersOf(const KIV_FRect& rect) {
  return quadBetween({rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h});
}

constexpr bool coincide(KIV_FPoint a, KIV_FPoint b) { return a.x == b.x && a.y == b.y; }

constexpr KIV_FPoint toFloat(KIV_FPoint point) { return point; }
constexpr KIV_FRect toFloat(const KIV_FRect& rect) { return rect; }
constexpr KIV_FPoint toFloat(KIV_Point point) { return {static_cast<float>(point.x), static_cast<float>(point.y)}; }
constexpr KIV_FRect toFloat(const KIV_Rect& rect) {
  return {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
          static_cast<float>(rect.h)};
}

// These two take logical coordinates.
int queuePoints(KIV_Renderer* renderer, std::span<const KIV_FPoint> points);
// By the renderer's line method. Needs two points or more.
int queuePolyline(KIV_Renderer* renderer, std::span<const KIV_FPoint> points);

}  // namespace kiv::render
