// One pass of the software driver over the command queue.
#include <span>

#include "KIV_assert.h"
#include "render/software/commands.h"
#include "render/software/primitives.h"
#include "render/software/triangle.h"

namespace kiv::render::software {
namespace {

using Draw = KIV_RenderCommand::Draw;
using Kind = KIV_RenderCommandKind;

int fillRects(KIV_Surface* target, std::span<const KIV_Rect> rects, uint32_t pixel) {
  return KIV_FillRects(target, rects.data(), static_cast<int>(rects.size()), pixel);
}

// Points into the commands, which must therefore stay in place until the run ends.
struct SoftRenderer_DrawState {
  KIV_Point origin() const { return {viewport->x, viewport->y}; }

  const KIV_Rect* viewport = nullptr;  // The core queues one before the first draw of every batch.
  const KIV_Rect* cliprect = nullptr;  // Null while clipping is off.
  // Starts out true, so that the first draw replaces whatever clip rectangle the target came with.
  bool surface_cliprect_dirty = true;
};

void SetDrawState(KIV_Surface& target, SoftRenderer_DrawState& state) {
  if (!state.surface_cliprect_dirty) return;
  const KIV_Rect* viewport = state.viewport;
  KIV_ASSERT(viewport != nullptr);
  KIV_Rect visible = *viewport;
  if (state.cliprect) {
    // The clip rectangle is relative to the viewport. With a viewport at 100, 50 of 200 by 100 and
    // a clip at -10, 20 of 50 by 30, the clip moves to 90, 70 and the visible part is 100, 70 of
    // 40 by 30.
    const KIV_Rect wanted = movedBy(*state.cliprect, state.origin());
    // Without an overlap the rectangle must be empty, so that nothing is drawn.
    if (!KIV_IntersectRect(viewport, &wanted, &visible)) visible = {};
  }
  KIV_SetClipRect(&target, &visible);
  state.surface_cliprect_dirty = false;
}

class Run {
 public:
  Run(KIV_Surface& target, void* vertices) : target_(target), vertices_(static_cast<uint8_t*>(vertices)) {}

  void execute(const KIV_RenderCommand& command) {
    switch (command.kind) {
      // Draw commands carry their own colour, so there is nothing to remember here.
      case Kind::kNoOp:
      case Kind::kSetDrawColor: break;
      case Kind::kSetViewport:
        state_.viewport = &command.viewport.rect;
        state_.surface_cliprect_dirty = true;
        break;
      case Kind::kSetClipRect:
        state_.cliprect = command.clip.enabled ? &command.clip.rect : nullptr;
        // The target is only touched at the next draw, so several changes in a row cost one
        // update.
        state_.surface_cliprect_dirty = true;
        break;
      case Kind::kClear: clear(command.color.color); break;
      default: drawClipped(command.kind, command.draw); break;
    }
  }

 private:
  void drawClipped(Kind kind, const Draw& draw) {
    SetDrawState(target_, state_);
    switch (kind) {
      case Kind::kDrawPoints: paint<KIV_Point>(draw, KIV_DrawPoints, KIV_BlendPoints); break;
      case Kind::kDrawLines: paint<KIV_Point>(draw, KIV_DrawLines, KIV_BlendLines); break;
      case Kind::kFillRects: paint<KIV_Rect>(draw, fillRects, KIV_BlendFillRects); break;
      // Only the first record is read, so a copy command must have at least one.
      case Kind::kCopy: copy(target_, state_.origin(), draw, recordsOf<CopyRecord>(draw)[0]); break;
      case Kind::kCopyEx: copyRotated(target_, state_.origin(), draw, recordsOf<RotatedCopyRecord>(draw)[0]); break;
      case Kind::kGeometry: drawTriangles(draw); break;
      default: break;
    }
  }

  // `first` counts bytes from the start of the vertex data, `count` counts records. The caller's
  // type must be the one that was queued, as nothing checks it.
  template <class Record>
  std::span<Record> recordsOf(const Draw& draw) const {
    return {reinterpret_cast<Record*>(vertices_ + draw.first), draw.count};
  }

  uint32_t pixelOf(KIV_Color color) const { return KIV_MapRGBA(target_.format, color.r, color.g, color.b, color.a); }

  // Fills the whole target regardless of viewport and clipping. That drops the clip rectangle, so
  // the flag makes the next draw set it again.
  void clear(KIV_Color color) {
    KIV_SetClipRect(&target_, nullptr);
    state_.surface_cliprect_dirty = true;
    const PixelAccess access(target_);
    if (access) KIV_FillRect(&target_, nullptr, pixelOf(color));
  }

  template <class Shape, class Store, class Blend>
  void paint(const Draw& draw, Store store, Blend blend) {
    const std::span<Shape> shapes = recordsOf<Shape>(draw);
    // Moves the queued shapes themselves from viewport to target coordinates. Running the same
    // commands over the same vertex data again would move them twice.
    for (Shape& shape : shapes) shape = movedBy(shape, state_.origin());
    const PixelAccess access(target_);
    if (!access) return;
    if (draw.blend == KIV_BLENDMODE_NONE) {
      store(&target_, shapes, pixelOf(draw.color));
    } else {
      blend(&target_, shapes, draw.blend, draw.color);
    }
  }

  void drawTriangles(const Draw& draw) {
    // One prepared texture serves all triangles of the command, and brings the blend mode with it.
    KIV_Surface* texture = draw.texture ? &SoftRenderer_PrepareTextureCopy(draw) : nullptr;
    // Vertex positions are in half pixels, so the origin is converted before it is added, again in
    // place. An origin of 10, 5 adds 20, 10. The raster functions reach the pixels themselves, so
    // no access is taken here.
    const KIV_Point offset = KIV_TrianglePointToFixed(state_.origin());
    for (RasterTriangle& triangle : recordsOf<RasterTriangle>(draw)) {
      for (RasterVertex& vertex : triangle) vertex.position = movedBy(vertex.position, offset);
      if (texture) {
        KIV_RasterCopyTriangle(texture, &target_, triangle);
      } else {
        KIV_RasterFillTriangle(&target_, triangle, draw.blend);
      }
    }
  }

  KIV_Surface& target_;
  uint8_t* vertices_;
  SoftRenderer_DrawState state_;
};

}  // namespace

void runCommands(KIV_Surface& target, const KIV_RenderCommand* first, void* vertices) {
  Run run(target, vertices);
  for (const KIV_RenderCommand* command = first; command; command = command->next) run.execute(*command);
}

}  // namespace kiv::render::software
