/*
 * Spares GL the calls that would change nothing, by comparing each request with a shadow of the
 * state. The setters for viewport and clip only store and mark; applyView sends what is marked
 * before a draw, after aimAt has settled the target. The shadow holds only as long as this state
 * is changed through this class.
 */
#include "render/gl/draw_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/support/saturate.h"
#include "render/gl/blend.h"
#include "render/renderer.h"

namespace kiv::render::gl {
namespace {

// True when that was a change.
bool assign(KIV_Rect& rect, const KIV_Rect& value) {
  const bool differs = std::memcmp(&rect, &value, sizeof rect) != 0;
  rect = value;
  return differs;
}

}  // namespace

void DrawState::aimAt(const KIV_Renderer& renderer) {
  draws_to_window_ = !renderer.target;
  if (!draws_to_window_) return;
  const std::pair before(drawable_w_, drawable_h_);
  KIV_GL_GetDrawableSize(renderer.window, &drawable_w_, &drawable_h_);
  // The window's height enters every turned y, so a resize moves both boxes even if their
  // rectangles stay the same.
  if (before != std::pair(drawable_w_, drawable_h_)) invalidateView();
}

void DrawState::setViewport(const KIV_Rect& viewport) {
  if (assign(viewport_, viewport)) invalidateView();  // The clip counts from its corner.
}

void DrawState::setClip(const KIV_RenderCommand::Clip& clip) {
  cliprect_enabled_ = clip.enabled;
  if (assign(cliprect_, clip.rect)) cliprect_dirty_ = true;
}

void DrawState::clear(const Functions& gl, KIV_Color color) {
  // The shadow starts empty, so the first clear sends its color whatever it is.
  if (const auto word = std::bit_cast<uint32_t>(color); std::exchange(clear_colour_, word) != word) {
    const auto [r, g, b, a] = toFloat(color);
    gl.glClearColor(r, g, b, a);
  }
  // glClear obeys the scissor. The next applyView switches it on again if the clip is enabled.
  enableScissor(gl, false);
  gl.glClear(GL_COLOR_BUFFER_BIT);
}

bool DrawState::applyView(const Functions& gl) {
  const bool moved = std::exchange(viewport_dirty_, false);
  if (moved) placeBox(gl.glViewport, viewport_.x, viewport_.y, viewport_.w, viewport_.h);
  enableScissor(gl, cliprect_enabled_);
  // While the clip is off its mark is kept, so the box is still sent once the clip is enabled.
  if (cliprect_enabled_ && std::exchange(cliprect_dirty_, false)) {
    placeBox(gl.glScissor, int64_t{viewport_.x} + cliprect_.x, int64_t{viewport_.y} + cliprect_.y, cliprect_.w,
             cliprect_.h);
  }
  return moved;
}

void DrawState::applyBlendMode(const Functions& gl, KIV_BlendMode mode) {
  if (std::exchange(blend_, mode) != mode) setBlendMode(gl, mode);
}

// GL would refuse a negative size, and go on with the box that it had.
void DrawState::placeBox(decltype(Functions::glViewport) place, int64_t x, int64_t y, int w, int h) const {
  // In a window 600 high, a box at y 50 with height 100 starts 600 - 50 - 100 = 450 from the
  // bottom. The sum is taken in 64 bits and then clamped.
  place(saturate<GLint>(x), saturate<GLint>(draws_to_window_ ? drawable_h_ - y - h : y), std::max(w, 0),
        std::max(h, 0));
}

void DrawState::enableScissor(const Functions& gl, bool enabled) {
  if (std::exchange(scissor_enabled_, enabled) != enabled) gl.setEnabled(GL_SCISSOR_TEST, enabled);
}

}  // namespace kiv::render::gl
