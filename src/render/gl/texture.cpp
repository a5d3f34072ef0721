/*
 * Looks after a texture's data from creation to destruction and carries pixels from memory to GL.
 * A streaming texture has a buffer on this side: locking hands out a pointer into it, and
 * unlocking sends it on through the renderer's UpdateTexture. Locking thus relies on attachData
 * having made that buffer.
 */
#include "render/gl/texture.h"

#include <utility>

#include "base/support/checked.h"
#include "base/support/out_parameter.h"
#include "render/rows.h"
#include "render/scratch.h"
#include "surface/format.h"
#include "surface/yuv/planes.h"

namespace kiv::render::gl {

int attachData(KIV_Texture* texture) {
  TextureData* image = make<TextureData>().release();
  if (!image) return outOfMemory();
  // From here the texture holds the record, so after a later failure it is left for destroyTexture
  // to free.
  texture->driver_data = image;
  if (texture->access != KIV_TEXTUREACCESS_STREAMING) return 0;

  const std::optional<int> pitch = checkedMultiply<int>(texture->w, bytesPerPixel(texture->format));
  if (!pitch) return outOfMemory();
  image->pitch = *pitch;
  size_t size = static_cast<size_t>(*pitch) * texture->h;
  // This adds two planes of half width and half height: a pitch of 4 and 2 rows give 8 + 2 * 2 * 1
  // = 12 bytes.
  if (isFourCC(texture->format)) size += size_t{2} * yuv::halved(*pitch) * yuv::halved(texture->h);
  image->pixel_data = allocateZeroed<uint8_t>(size);
  return image->pixel_data ? 0 : outOfMemory();
}

void setFilter(const Functions& gl, GLenum type, KIV_ScaleMode mode) {
  const GLint filter = mode == KIV_SCALEMODE_NEAREST ? GL_NEAREST : GL_LINEAR;
  // GL's default minifying filter wants mipmaps, and allocateStorage defines level 0 only, so this
  // one has to be set as well.
  gl.glTexParameteri(type, GL_TEXTURE_MIN_FILTER, filter);
  gl.glTexParameteri(type, GL_TEXTURE_MAG_FILTER, filter);
}

void setSampling(const Functions& gl, GLenum type, KIV_ScaleMode mode) {
  setFilter(gl, type, mode);
  // Plain ES 2 samples a texture whose sides are not powers of two only with clamped edges.
  gl.glTexParameteri(type, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.glTexParameteri(type, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void allocateStorage(const Functions& gl, Texel texel, int w, int h) {
  // ES wants the internal format to equal the format. The null pointer leaves the contents
  // undefined until an upload.
  gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(texel.format), w, h, 0, texel.format, GL_UNSIGNED_BYTE, nullptr);
}

// Neither version of ES can be told a pitch.
int texSubImage(const Functions& gl, const KIV_Rect& rect, Texel texel, Plane rows) {
  const ptrdiff_t row_bytes = ptrdiff_t{rect.w} * texel.bytes;
  // Ten texels of 4 bytes make 40: a pitch of 40 goes to GL directly, a pitch of 64 is copied down
  // to 40 first.
  const bool tight = rows.pitch == row_bytes;
  Scratch<uint8_t> packed(tight ? 0 : row_bytes * rect.h);
  if (!packed) return outOfMemory();
  if (!tight) copyRows(rows, packed.data(), row_bytes, row_bytes, rect.h);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, texel.format, GL_UNSIGNED_BYTE,
                     tight ? rows.bytes : packed.data());
  return 0;
}

int reportScales(const KIV_Texture* texture, float* width_scale, float* height_scale) {
  storeIfWanted(width_scale, dataOf(texture).used_w);
  storeIfWanted(height_scale, dataOf(texture).used_h);
  return 0;
}

int lockTexture(KIV_Renderer* /*renderer*/, KIV_Texture* texture, const KIV_Rect& rect, void** pixels, int* pitch) {
  const TextureData& image = dataOf(texture);
  *pixels =
      image.pixel_data.get() + ptrdiff_t{rect.y} * image.pitch + ptrdiff_t{rect.x} * bytesPerPixel(texture->format);
  *pitch = image.pitch;
  return 0;
}

void unlockTexture(KIV_Renderer* renderer, KIV_Texture* texture) {
  const TextureData& image = dataOf(texture);
  // The locked rectangle is not remembered, so the whole texture is sent.
  renderer->ops.UpdateTexture(renderer, texture, texture->bounds(), {image.pixel_data.get(), image.pitch});
}

void destroyTexture(KIV_Renderer* renderer, KIV_Texture* texture) {
  const Owned<TextureData> image(static_cast<TextureData*>(std::exchange(texture->driver_data, nullptr)));
  RenderData& data = dataOf(renderer);
  // A later texture could get the same address and pass for the bound one.
  if (data.state.texture == texture) data.state.texture = nullptr;
  // Without the context no GL call may be made, but the record is still freed.
  if (!image || !activateRenderer(renderer)) return;
  for (const GLuint plane : image->planes) {
    if (plane != 0) data.glDeleteTextures(1, &plane);
  }
}

}  // namespace kiv::render::gl
