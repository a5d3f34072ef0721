// The texture record.
#pragma once

#include <cstdint>
#include <optional>

#include "KIV_render.h"
#include "base/support/owned.h"
#include "render/renderer.h"
#include "render/yuv_texture.h"
#include "surface/surface.h"

struct KIV_Texture {
  const void* volatile tag = kiv::render::kTextureTag;  // Volatile for the same reason as a renderer's.
  uint32_t format = KIV_PIXELFORMAT_UNKNOWN;
  KIV_TextureAccess access = KIV_TEXTUREACCESS_STATIC;
  int w = 0;
  int h = 0;
  KIV_BlendMode blend_mode = KIV_BLENDMODE_NONE;
  KIV_ScaleMode scale_mode = KIV_SCALEMODE_NEAREST;
  KIV_Color modulation = {255, 255, 255, 255};
  KIV_Renderer* renderer = nullptr;

  // A format that the driver lacks is converted into a native texture, which is drawn in this one's place.
  KIV_Texture* native = nullptr;
  kiv::Handle<KIV_SWYUVTexture, KIV_SWYUV_Destroy> yuv;  // The image, when that format is a YUV one.
  kiv::Buffer<uint8_t> staging;                          // Otherwise what a lock gives, when streaming.
  int staging_pitch = 0;
  KIV_Rect locked_rect{};

  kiv::SurfacePtr locked_surface;
  uint32_t generation = 0;  // Of the last batch that drew it.
  void* driver_data = nullptr;
  void* user_data = nullptr;
  KIV_Texture* previous = nullptr;
  KIV_Texture* next = nullptr;

  KIV_Rect bounds() const { return {0, 0, w, h}; }

  // What `rect` has in common with the texture, unless that is nothing. Null is the whole.
  std::optional<KIV_Rect> partInside(const KIV_Rect* rect) const {
    if (!rect) return bounds();
    const KIV_Rect whole = bounds();
    KIV_Rect part;
    if (!KIV_IntersectRect(rect, &whole, &part)) return std::nullopt;
    return part;
  }

  // The texture that the driver knows.
  KIV_Texture* drawn() { return native ? native : this; }
};

namespace kiv::render {

// False, with the error text set, for what is no texture.
[[nodiscard]] inline bool validate(const KIV_Texture* texture) {
  if (texture && texture->tag == kTextureTag) return true;
  invalidParameter("texture");
  return false;
}

// The same, and also for a texture of another renderer.
[[nodiscard]] inline bool validate(const KIV_Texture* texture, const KIV_Renderer* renderer) {
  if (!validate(texture)) return false;
  if (texture->renderer == renderer) return true;
  fail("Texture was not created with this renderer");
  return false;
}

// Runs the queue if it draws the texture or draws into it, so that a change cannot overtake those commands.
int flushIfInUse(KIV_Texture& texture);

// The bytes of a row, rounded up to a multiple of 4; empty when that is no int.
std::optional<int> paddedPitch(uint32_t format, int width);

}  // namespace kiv::render
