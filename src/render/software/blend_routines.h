// The routines that blend a rectangle, a point or a segment, one for each layout of pixels. None of them clips.
#pragma once

#include "KIV_surface.h"
#include "render/line_walk.h"
#include "render/software/brush.h"

namespace kiv::render {

template <class Shape>
using BlendFunc = void (*)(KIV_Surface& dst, const Shape& shape, const Brush& brush);

// Both are null for a format that is not served.
struct AreaFuncs {
  BlendFunc<KIV_Rect> fill = nullptr;
  BlendFunc<KIV_Point> point = nullptr;
};

AreaFuncs pickAreaFuncs(const KIV_PixelFormat& format);

}  // namespace kiv::render

// Null for a format that is not served. Lines serve more formats than fills and points do.
kiv::render::BlendFunc<kiv::render::LineWalk> KIV_PickBlendLineFunc(const KIV_PixelFormat& format);
