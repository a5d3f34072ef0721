// What the software driver keeps in the vertex pool, and how it carries commands out.
//
// Points, lines and fills are KIV_Points and KIV_Rects there, and geometry is RasterTriangles. Everything is in output
// pixels from the viewport's corner.
#pragma once

#include <cstdint>

#include "base/support/saturate.h"
#include "render/command.h"
#include "render/texture.h"

namespace kiv::render::software {

struct CopyRecord {
  KIV_Rect source;
  KIV_Rect destination;
};

struct RotatedCopyRecord {
  KIV_Rect source;
  KIV_Rect destination;  // Not yet scaled.
  double angle;
  KIV_FPoint center;
  KIV_FlipMode flip;
  KIV_FPoint scale;
};

inline KIV_Surface* surfaceOf(const KIV_Texture& texture) { return static_cast<KIV_Surface*>(texture.driver_data); }

inline KIV_Point truncated(KIV_FPoint point) { return {saturate<int>(point.x), saturate<int>(point.y)}; }

inline KIV_Rect truncated(const KIV_FRect& rect) {
  return {saturate<int>(rect.x), saturate<int>(rect.y), saturate<int>(rect.w), saturate<int>(rect.h)};
}

// For a point or a rectangle.
template <class Shape>
Shape movedBy(Shape shape, KIV_Point offset) {
  shape.x = saturate<int>(int64_t{shape.x} + offset.x);
  shape.y = saturate<int>(int64_t{shape.y} + offset.y);
  return shape;
}

// A command that fails, for want of memory or for its target's format, is skipped.
void runCommands(KIV_Surface& target, const KIV_RenderCommand* first, void* vertices);

// Gives the surface of the command's texture the command's modulation and blend mode, and returns it.
KIV_Surface& SoftRenderer_PrepareTextureCopy(const KIV_RenderCommand::Draw& draw);

// `origin` is the viewport's corner.
void copy(KIV_Surface& target, KIV_Point origin, const KIV_RenderCommand::Draw& draw, const CopyRecord& record);
void copyRotated(KIV_Surface& target, KIV_Point origin, const KIV_RenderCommand::Draw& draw,
                 const RotatedCopyRecord& record);

}  // namespace kiv::render::software
