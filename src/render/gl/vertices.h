// Filling the vertex pool. Where the vertices go is the same for both drivers; `make` gives them a driver's layout.
#pragma once

#include <cmath>
#include <span>

#include "render/queue.h"
#include "render/renderer.h"

namespace kiv::render::gl {

constexpr KIV_FPoint centerOf(KIV_FPoint pixel) { return {pixel.x + 0.5f, pixel.y + 0.5f}; }

// `make` takes a position.
template <class Make>
int queuePoints(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points, Make make) {
  auto* vertices = reserveVertices<decltype(make(points[0]))>(renderer->queue, command, points.size());
  if (!vertices) return failed();
  for (const KIV_FPoint point : points) *vertices++ = make(centerOf(point));
  return 0;
}

// GL leaves out the last pixel of a line that ends at its centre; running on a little makes most GPUs draw it.
template <class Make>
int queueLines(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points, Make make) {
  constexpr float kOvershoot = 0.25f;
  return queuePoints(renderer, command, points, [make, first = true, last = KIV_FPoint{}](KIV_FPoint at) mutable {
    if (!first) {
      const float angle = std::atan2(at.y - last.y, at.x - last.x);
      at = {std::fma(kOvershoot, std::cos(angle), at.x), std::fma(kOvershoot, std::sin(angle), at.y)};
    }
    first = false;
    last = at;
    return make(at);
  });
}

// `make` takes a position and the vertex's index. The geometry is a copy, which no store to a vertex can alias.
template <class Make>
int queueTriangles(KIV_Renderer* renderer, KIV_RenderCommand* command, const Geometry geometry, Make make) {
  const int count = geometry.cornerCount();
  auto* vertices = reserveVertices<decltype(make(KIV_FPoint{}, 0))>(renderer->queue, command, count);
  if (!vertices) return failed();
  for (int corner = 0; corner < count; ++corner) {
    const int index = geometry.vertexAt(corner);
    const KIV_FPoint at = geometry.positions[index];
    vertices[corner] = make({at.x * geometry.scale.x, at.y * geometry.scale.y}, index);
  }
  return 0;
}

}  // namespace kiv::render::gl
