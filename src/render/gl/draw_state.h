// A shadow of the GL state that both drivers set, so that a draw changes only what differs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "render/command.h"
#include "render/gl/functions.h"

namespace kiv::render::gl {

// Rectangles count from the top. GL counts from the bottom, so those of the window are turned over; a target keeps its
// top row first, as every texture does.
class DrawState {
 public:
  // With this a queue run begins.
  void aimAt(const KIV_Renderer& renderer);
  void invalidateView() { viewport_dirty_ = cliprect_dirty_ = true; }

  void setViewport(const KIV_Rect& viewport);
  void setClip(const KIV_RenderCommand::Clip& clip);

  // Clears everything, whatever the clip.
  void clear(const Functions& gl, KIV_Color color);

  // Sets viewport and scissor for a draw. True when the projection has to follow.
  [[nodiscard]] bool applyView(const Functions& gl);
  void applyBlendMode(const Functions& gl, KIV_BlendMode mode);

  const KIV_Rect& viewport() const { return viewport_; }
  bool drawsToWindow() const { return draws_to_window_; }

  const KIV_Texture* texture = nullptr;  // The one that is bound; null when that is not known.
  GLuint program = 0;                    // The one in use under ES 2; 0 when that is not known.

 private:
  void placeBox(decltype(Functions::glViewport) place, int64_t x, int64_t y, int w, int h) const;
  void enableScissor(const Functions& gl, bool enabled);

  bool draws_to_window_ = true;
  int drawable_w_ = 0;
  int drawable_h_ = 0;
  KIV_Rect viewport_{};
  KIV_Rect cliprect_{};
  bool cliprect_enabled_ = false;
  bool viewport_dirty_ = true;
  bool cliprect_dirty_ = true;
  bool scissor_enabled_ = false;
  std::optional<KIV_BlendMode> blend_;
  std::optional<uint32_t> clear_colour_;
};

using FloatColor = std::array<float, 4>;

constexpr FloatColor toFloat(KIV_Color color) {
  constexpr float kStep = 1.0f / 255;
  return {color.r * kStep, color.g * kStep, color.b * kStep, color.a * kStep};
}

}  // namespace kiv::render::gl
