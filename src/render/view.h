// How logical coordinates map to the pixels of the current target.
#pragma once

#include <cmath>

#include "KIV_render.h"
#include "base/support/saturate.h"

namespace kiv::render {

// In output pixels, unrounded, so that logical values come back as they were given.
struct ExactRect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;

  friend bool operator==(const ExactRect&, const ExactRect&) = default;

  KIV_Rect floored() const {
    const auto floor = [](double value) { return saturate<int>(std::floor(value)); };
    return {floor(x), floor(y), floor(w), floor(h)};
  }
};

struct View {
  int logical_w = 0;  // 0 without a logical size.
  int logical_h = 0;
  ExactRect viewport;
  ExactRect clip;  // From the viewport's corner.
  bool clip_enabled = false;
  KIV_FPoint scale = {1, 1};

  bool isScaled() const { return scale.x != 1 || scale.y != 1; }

  // The viewport as drawing calls see it.
  KIV_FRect logicalBounds() const {
    return {0, 0, static_cast<float>(viewport.w / scale.x), static_cast<float>(viewport.h / scale.y)};
  }

  KIV_FRect scaled(const KIV_FRect& rect) const {
    return {rect.x * scale.x, rect.y * scale.y, rect.w * scale.x, rect.h * scale.y};
  }
};

// The size in pixels of the window or surface, whatever the target. 0 or -1.
int windowOutputSize(KIV_Renderer& renderer, int* w, int* h);

// KIV_GetRendererOutputSize(), for use in the middle of a renderer call. Neither pointer may be null.
int outputSize(KIV_Renderer& renderer, int* w, int* h);

// Brings the window's view, and the ratio of window units to output pixels, up to date with the output size.
void refitWindowView(KIV_Renderer& renderer);

// What the event watch needs to map an event: the window's view, also while a texture is the target, and the output
// size that it was fitted to, all of one moment.
struct WindowView {
  View view;
  KIV_FPoint dpi_scale;
  KIV_Point output;
};

}  // namespace kiv::render

// Derives viewport and scale from the logical size, if there is one. 0 or -1.
int KIV_FitLogicalSize(KIV_Renderer* renderer, bool flush);

// Any thread may ask.
kiv::render::WindowView KIV_GetWindowViewState(KIV_Renderer* renderer);
