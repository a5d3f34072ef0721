// Copies of a texture, upright and rotated.
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "render/drawing.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "surface/rect.h"

using namespace kiv::render;

namespace {

// The float form of an argument that may be null.
template <class Integer>
class OptionalFloat {
 public:
  // A null argument still needs a value to convert, so a zeroed one stands in, and present_ keeps
  // it from being handed out.
  explicit OptionalFloat(const Integer* given) : present_(given), value_(toFloat(given ? *given : Integer{})) {}
  // The pointer leads into this object. A temporary made in a call's argument list lives until
  // that call returns, which is long enough.
  const auto* get() const { return present_ ? &value_ : nullptr; }

 private:
  bool present_;
  // The overload of toFloat picks the type: KIV_FRect for a KIV_Rect, KIV_FPoint for a KIV_Point.
  decltype(toFloat(Integer{})) value_;
};

// Draws a copy as two triangles. The corners must come in the order of a Quad, as the texture
// coordinates do, since the two are paired by position. Corners that were flipped or turned
// beforehand thereby mirror or turn the picture.
int queueTexturedQuad(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& source, const Quad& corners) {
  const auto normalized = [&](int x, int y) {
    // In a texture 64 wide, a source with x 16 and w 32 runs from 0.25 to 0.75.
    return KIV_FPoint{static_cast<float>(x) / texture->w, static_cast<float>(y) / texture->h};
  };
  const Quad uvs = quadBetween(normalized(source.x, source.y), normalized(source.x + source.w, source.y + source.h));
  // The stride of 0 gives all four vertices the texture's modulation. The corners stay in logical
  // coordinates, because the scale travels with the geometry.
  return KIV_QueueGeometryCommand(renderer, texture,
                                  {.positions = {corners.data()},
                                   .colors = {&texture->modulation, 0},
                                   .uvs = {uvs.data()},
                                   .vertex_count = static_cast<int>(corners.size()),
                                   .indices = renderer->rect_index_order.data(),
                                   .index_count = static_cast<int>(renderer->rect_index_order.size()),
                                   .scale = renderer->view.scale});
}

// Works relative to the pivot, so that turning is a plain rotation about zero, and adds the pivot
// back at the end. An area at 10, 20 of 40 by 20 with its center at 20, 10 has the pivot 30, 30;
// at 90 degrees its top left corner, -20, -10 from there, lands on 40, 10.
Quad rotatedCorners(const RotatedCopy& copy) {
  const KIV_FRect& area = copy.destination;
  const KIV_FPoint pivot = {area.x + copy.center.x, area.y + copy.center.y};
  KIV_FPoint first = {area.x - pivot.x, area.y - pivot.y};
  KIV_FPoint last = {area.x + area.w - pivot.x, area.y + area.h - pivot.y};
  // Exchanging the ends before the rotation mirrors the picture along its own axes, not those of
  // the screen.
  if (copy.flip & KIV_FLIP_HORIZONTAL) std::swap(first.x, last.x);
  if (copy.flip & KIV_FLIP_VERTICAL) std::swap(first.y, last.y);

  const auto radians = static_cast<float>(copy.angle * std::numbers::pi / 180);
  const float sine = std::sin(radians);
  const float cosine = std::cos(radians);
  Quad corners = quadBetween(first, last);
  for (KIV_FPoint& corner : corners) {
    // The new point is built in full before it is assigned, so both sums read the old x and y.
    corner = {pivot.x + cosine * corner.x - sine * corner.y, pivot.y + sine * corner.x + cosine * corner.y};
  }
  return corners;
}

}  // namespace

int KIV_RenderCopyF(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                    const KIV_FRect* destination) {
  if (!enter(renderer) || !validate(texture, renderer)) return kiv::failed();
  const std::optional<KIV_Rect> part = texture->partInside(source);
  // A hidden window or an empty part is no error: the call succeeds and queues nothing.
  if (renderer->hidden || !part) return 0;
  const KIV_FRect visible = renderer->view.logicalBounds();
  if (destination && !kiv::overlap(*destination, visible)) return 0;
  const KIV_FRect& area = destination ? *destination : visible;

  KIV_Texture* drawn = texture->drawn();
  // The geometry path takes the area unscaled, as the scale is applied to its vertices later;
  // QueueCopy takes it scaled already.
  if (!renderer->ops.QueueCopy) return finishCall(renderer, queueTexturedQuad(renderer, drawn, *part, cornersOf(area)));
  return finishCall(renderer, KIV_QueueCopyCommand(renderer, drawn, *part, renderer->view.scaled(area)));
}

int KIV_RenderCopyExF(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                      const KIV_FRect* destination, double angle, const KIV_FPoint* center, KIV_FlipMode flip) {
  // Whole turns, such as 0, -360 or 720, leave the picture upright, so without a flip the plain
  // copy does. 90 gives 0.25 and goes on.
  const double turns = angle / 360;
  if (flip == KIV_FLIP_NONE && turns == std::trunc(turns)) {
    return KIV_RenderCopyF(renderer, texture, source, destination);
  }

  if (!enter(renderer) || !validate(texture, renderer)) return kiv::failed();
  const KIV_RenderOps& ops = renderer->ops;
  if (!ops.QueueCopyEx && !ops.QueueGeometry) return kiv::fail("Renderer does not support RenderCopyEx");
  const std::optional<KIV_Rect> part = texture->partInside(source);
  if (renderer->hidden || !part) return 0;

  // Unlike the upright copy, this does not skip a destination outside the view, since turning it
  // can bring a part into sight.
  const KIV_FRect area = destination ? *destination : renderer->view.logicalBounds();
  // The default is the middle, counted from the destination's corner: 20, 10 for an area of 40 by
  // 20.
  const KIV_FPoint pivot = center ? *center : KIV_FPoint{area.w / 2, area.h / 2};
  const RotatedCopy copy = {*part, area, angle, pivot, flip, renderer->view.scale};
  KIV_Texture* drawn = texture->drawn();
  if (!ops.QueueCopyEx) return finishCall(renderer, queueTexturedQuad(renderer, drawn, *part, rotatedCorners(copy)));
  return finishCall(renderer, KIV_QueueCopyExCommand(renderer, drawn, copy));
}

int KIV_RenderCopy(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source, const KIV_Rect* destination) {
  return KIV_RenderCopyF(renderer, texture, source, OptionalFloat(destination).get());
}

int KIV_RenderCopyEx(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source, const KIV_Rect* destination,
                     double angle, const KIV_Point* center, KIV_FlipMode flip) {
  return KIV_RenderCopyExF(renderer, texture, source, OptionalFloat(destination).get(), angle,
                           OptionalFloat(center).get(), flip);
}
