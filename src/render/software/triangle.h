// Filled and textured triangles on a surface, within its clip rectangle. Each gives 0 or -1.
#pragma once

#include <array>

#include "KIV_surface.h"

namespace kiv::render {

struct RasterVertex {
  KIV_Point position;  // In half pixels.
  KIV_Color color;
  KIV_Point texel;  // Only for a copy. The far edges of the source are at its width and its height.
};

using RasterTriangle = std::array<RasterVertex, 3>;

}  // namespace kiv::render

// From pixels to half pixels.
KIV_Point KIV_TrianglePointToFixed(KIV_Point point);

int KIV_RasterFillTriangle(KIV_Surface* dst, const kiv::render::RasterTriangle& triangle, KIV_BlendMode mode);

// Takes blend mode and colour key from `src`; the vertices' colours stand in for its modulation.
int KIV_RasterCopyTriangle(KIV_Surface* src, KIV_Surface* dst, const kiv::render::RasterTriangle& triangle);
