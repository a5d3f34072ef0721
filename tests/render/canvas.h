// Renderers to draw on in tests, and ways to look at what they drew.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "render/texture.h"
#include "support/test.h"
#include "surface/pixel.h"
#include "surface/surface.h"

namespace kiv::test {

using Pixels = std::vector<uint32_t>;
using Art = std::vector<std::string>;
using Box = std::array<int, 4>;

inline Box boxOf(const KIV_Rect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

inline uint32_t valueAt(const KIV_Surface& surface, int x, int y) {
  return loadPixel(pixelAt(surface, x, y), surface.format->bytes_per_pixel);
}

inline Pixels valuesOf(const KIV_Surface& surface) {
  Pixels values;
  for (int i = 0; i < surface.w * surface.h; ++i) values.push_back(valueAt(surface, i % surface.w, i / surface.w));
  return values;
}

// The low byte of every pixel as a digit, or '.' for 0.
inline Art artOf(const KIV_Surface& surface) {
  Art rows(surface.h);
  for (int y = 0; y < surface.h; ++y) {
    for (int x = 0; x < surface.w; ++x) rows[y] += ".123456789#"[std::min(valueAt(surface, x, y) & 0xFF, 10u)];
  }
  return rows;
}

inline SurfacePtr surfaceOf(int w, const Pixels& values, uint32_t format = KIV_PIXELFORMAT_ARGB8888) {
  SurfacePtr surface = makeSurface(w, static_cast<int>(values.size()) / w, format);
  for (int i = 0; i < w * surface->h; ++i) {
    storePixel(pixelAt(*surface, i % w, i / w), surface->format->bytes_per_pixel, values[i]);
  }
  return surface;
}

// Opaque pixels whose low bytes count from 1.
inline Pixels numbered(int count) {
  Pixels values(count);
  for (int i = 0; i < count; ++i) values[i] = 0xFF000001 + i;
  return values;
}

// A software renderer on a blank surface.
struct Canvas {
  Canvas(int w, int h, uint32_t format = KIV_PIXELFORMAT_ARGB8888)
      : surface(makeSurface(w, h, format)), renderer(KIV_CreateSoftwareRenderer(surface.get())) {}
  Canvas(const Canvas&) = delete;
  ~Canvas() { KIV_DestroyRenderer(renderer); }

  operator KIV_Renderer*() const { return renderer; }

  // From now on shapes add 1 to each pixel that they cover, so that the art shows how often.
  void count() const {
    KIV_SetRenderDrawBlendMode(renderer, KIV_BLENDMODE_ADD);
    KIV_SetRenderDrawColor(renderer, 0, 0, 1, 255);
  }

  KIV_Texture* texture(int w, const Pixels& argb, KIV_TextureAccess access = KIV_TEXTUREACCESS_STATIC) const {
    KIV_Texture* made =
        KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ARGB8888, access, w, static_cast<int>(argb.size()) / w);
    EXPECT_EQ(KIV_UpdateTexture(made, nullptr, argb.data(), 4 * w), 0) << KIV_GetError();
    return made;
  }

  Art art() const { return KIV_RenderFlush(renderer) == 0 ? artOf(*surface) : Art{}; }
  Pixels pixels() const { return KIV_RenderFlush(renderer) == 0 ? valuesOf(*surface) : Pixels{}; }

  std::vector<KIV_RenderCommandKind> queued() const {
    std::vector<KIV_RenderCommandKind> kinds;
    for (const KIV_RenderCommand* each = renderer->queue.head; each; each = each->next) kinds.push_back(each->kind);
    return kinds;
  }

  LeakCheck leaks;
  SurfacePtr surface;
  KIV_Renderer* renderer;
};

// A window of the dummy video driver, which has no GL, with the renderer that it gets by default.
struct WindowCanvas {
  WindowCanvas(int w, int h) {
    EXPECT_EQ(KIV_CreateWindowAndRenderer(w, h, KIV_WINDOW_RESIZABLE, &window, &renderer), 0) << KIV_GetError();
  }
  ~WindowCanvas() { KIV_DestroyRenderer(renderer); }

  operator KIV_Renderer*() const { return renderer; }

  LeakCheck leaks;
  ScopedEnv driver{"KIV_VIDEODRIVER", "dummy"};
  Started video{KIV_INIT_VIDEO};
  KIV_Window* window = nullptr;
  KIV_Renderer* renderer = nullptr;
};

// For passing a literal by address; good until the end of the statement.
inline const KIV_Rect* rect(const KIV_Rect& value) { return &value; }

}  // namespace kiv::test
