#include "render/gl/draw_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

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
  if (before != std::pair(drawable_w_, drawable_h_)) invalidateView();
}

void DrawState::setViewport(const KIV_Rect& viewport) {
  if (assign(viewport_, viewport)) invalidateView();  // The clip counts from its corner.
}

void DrawState::setClip(const KIV_RenderCommand::Clip& clip) {
  clip_.enabled = clip.enabled;
  if (assign(clip_.rect, clip.rect)) scissor_dirty_ = true;
}

void DrawState::clear(const Functions& gl, KIV_Color color) {
  if (const auto word = std::bit_cast<uint32_t>(color); std::exchange(clear_color_, word) != word) {
    const auto [r, g, b, a] = toFloat(color);
    gl.glClearColor(r, g, b, a);
  }
  enableScissor(gl, false);
  gl.glClear(GL_COLOR_BUFFER_BIT);
}

bool DrawState::applyView(const Functions& gl) {
  const bool moved = std::exchange(viewport_dirty_, false);
  if (moved) placeBox(gl.glViewport, viewport_.x, viewport_.y, viewport_.w, viewport_.h);
  enableScissor(gl, clip_.enabled);
  if (clip_.enabled && std::exchange(scissor_dirty_, false)) {
    const KIV_Rect& clip = clip_.rect;
    placeBox(gl.glScissor, int64_t{viewport_.x} + clip.x, int64_t{viewport_.y} + clip.y, clip.w, clip.h);
  }
  return moved;
}

void DrawState::applyBlendMode(const Functions& gl, KIV_BlendMode mode) {
  if (std::exchange(blend_, mode) != mode) setBlendMode(gl, mode);
}

// GL would refuse a negative size, and go on with the box that it had.
void DrawState::placeBox(decltype(Functions::glViewport) place, int64_t x, int64_t y, int w, int h) const {
  place(narrow(x), narrow(draws_to_window_ ? drawable_h_ - y - h : y), std::max(w, 0), std::max(h, 0));
}

void DrawState::enableScissor(const Functions& gl, bool enabled) {
  if (std::exchange(scissor_enabled_, enabled) != enabled) gl.setEnabled(GL_SCISSOR_TEST, enabled);
}

}  // namespace kiv::render::gl
