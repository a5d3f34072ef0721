// What the textures of both drivers have in common.
#pragma once

#include <array>

#include "render/gl/context.h"
#include "render/texture.h"

namespace kiv::render::gl {

// How GL is to take the bytes of a plane.
struct Texel {
  GLenum format;
  int bytes;
};
inline constexpr Texel kRgba = {GL_RGBA, 4};

// A texture's driver data. It is attached at once, so that DestroyTexture also ends a creation that failed.
struct TextureData {
  GLenum texture_type = GL_TEXTURE_2D;
  std::array<GLuint, 3> planes{};  // By texture unit: the image or its luma, U or both chromas, V. 0 if there is none.
  GLuint fbo = 0;                  // Of a target; it belongs to the renderer.
  float used_w = 1;                // The fractions of the storage that the image covers.
  float used_h = 1;
  Buffer<uint8_t> pixel_data;  // What a lock gives, when streaming.
  int pitch = 0;
};

inline TextureData& dataOf(const KIV_Texture* texture) { return *static_cast<TextureData*>(texture->driver_data); }

// 0 or -1.
int attachData(KIV_Texture* texture);

// These work on the GL texture that is bound.
void setFilter(const Functions& gl, GLenum type, KIV_ScaleMode mode);
void setSampling(const Functions& gl, GLenum type, KIV_ScaleMode mode);  // The filter, and clamping.
void allocateStorage(const Functions& gl, Texel texel, int w, int h);
int texSubImage(const Functions& gl, const KIV_Rect& rect, Texel texel, Plane rows);  // 0 or -1.

// The end of GL_BindTexture.
int reportScales(const KIV_Texture* texture, float* width_scale, float* height_scale);

// These are operations as they stand.
int lockTexture(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, void** pixels, int* pitch);
void unlockTexture(KIV_Renderer* renderer, KIV_Texture* texture);
void destroyTexture(KIV_Renderer* renderer, KIV_Texture* texture);

}  // namespace kiv::render::gl
