// Rotated and mirrored copies of a surface. Angles are in degrees, clockwise on the screen.
#pragma once

#include <optional>

#include "KIV_render.h"
#include "surface/surface.h"

namespace kiv::render {

struct Rotation {
  KIV_Rect bounds;  // Of the turned image, from the corner of the upright one.
  KIV_FPoint center;
  double cosine;
  double negated_sine;
  std::optional<int> quarter_turns;  // 0 to 3, for a right angle. Such a turn is exact.
};

}  // namespace kiv::render

kiv::render::Rotation KIV_RotatedBoundingRect(int w, int h, KIV_FPoint center, double angle);

// Mirrors and then turns a source of the size that `rotation` was made for. The result has a blend mode and a colour
// key under which a blit leaves its corners alone. Null unless the source has 32 bits with alpha, or 8 with a colour
// key.
kiv::SurfacePtr KIV_RotateSurfaceCopy(KIV_Surface* source, bool smooth, KIV_FlipMode flip,
                                      const kiv::render::Rotation& rotation);
