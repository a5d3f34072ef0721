// The textures of ES 1: RGBA, in the corner of a storage whose sides are powers of two.
#include "render/gl/texture.h"

#include "base/power_of_two.h"
#include "render/gl/framebuffer.h"
#include "render/opengles/driver.h"

using namespace kiv::render;

namespace {

// The stack errors belong to the matrix stacks of the fixed-function pipeline, which ES 2 does not
// have, so they are named before the shared gl::errorName is asked.
int GLES1_SetError(const char* prefix, GLenum error) {
  const char* name = error == GL_STACK_OVERFLOW    ? "GL_STACK_OVERFLOW"
                     : error == GL_STACK_UNDERFLOW ? "GL_STACK_UNDERFLOW"
                                                   : gl::errorName(error);
  return kiv::fail("%s: %s", prefix, name);
}

// GL keeps an error until it is asked for. Callers therefore call glGetError once before their
// work, or an older error would be blamed on the step that is checked here.
int checkError(const GLES1_RenderData& data, const char* prefix) {
  const GLenum error = data.glGetError();
  return error == GL_NO_ERROR ? 0 : GLES1_SetError(prefix, error);
}

// Binds and records it together, since drawTriangles trusts data.state.texture when it decides
// whether to bind.
void bind(GLES1_RenderData& data, const KIV_Texture* texture) {
  data.glBindTexture(GL_TEXTURE_2D, gl::dataOf(texture).planes[0]);
  data.state.texture = texture;
}

}  // namespace

int GLES1_CreateTexture(KIV_Renderer* renderer, KIV_Texture* texture) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  if (texture->format != KIV_PIXELFORMAT_ABGR8888) return kiv::fail("Texture format not supported");
  if (gl::attachData(texture) < 0) return kiv::failed();
  if (texture->access == KIV_TEXTUREACCESS_TARGET) {
    if (!data.has_framebuffer_object) return kiv::fail("GL_OES_framebuffer_object not supported");
    if (gl::assignFramebuffer(data, texture) < 0) return kiv::failed();
  }

  gl::TextureData& image = gl::dataOf(texture);
  data.glGetError();
  data.setTexturing(true);
  // Fills planes[0] only. The other two names stay 0, as RGBA needs a single plane.
  data.glGenTextures(1, image.planes.data());
  if (checkError(data, "glGenTextures()") < 0) return kiv::failed();

  // ES 1.1 itself takes only sides that are powers of two. An image of 100 by 60 gets a storage of
  // 128 by 64, so used_w is 0.78125 and used_h is 0.9375; GLES1_QueueGeometry scales by these.
  const int storage_w = KIV_NextPowerOfTwo(texture->w);
  const int storage_h = KIV_NextPowerOfTwo(texture->h);
  image.used_w = static_cast<float>(texture->w) / storage_w;
  image.used_h = static_cast<float>(texture->h) / storage_h;
  // The next two calls work on whatever texture is bound, so the bind has to come first.
  bind(data, texture);
  gl::setSampling(data, GL_TEXTURE_2D, texture->scale_mode);
  gl::allocateStorage(data, gl::kRgba, storage_w, storage_h);
  data.setTexturing(false);
  return checkError(data, "glTexImage2D()");
}

int GLES1_UpdateTexture(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane pixels) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  data.glGetError();
  data.setTexturing(true);
  bind(data, texture);
  // The result is held back, because texturing has to go off again after a failure too.
  const int result = gl::texSubImage(data, rect, gl::kRgba, pixels);
  data.setTexturing(false);
  // A GL error outweighs the result of the copy; without one, its 0 or -1 is passed on.
  return data.glGetError() == GL_NO_ERROR ? result : kiv::fail("Failed to update texture");
}

void GLES1_SetTextureScaleMode(KIV_Renderer* renderer, KIV_Texture* texture, KIV_ScaleMode mode) {
  if (!gl::activateRenderer(renderer)) return;
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  bind(data, texture);
  // Only the filter changes. The clamping that setSampling chose at creation belongs to the
  // texture and stays.
  gl::setFilter(data, GL_TEXTURE_2D, mode);
}

int GLES1_BindTexture(KIV_Renderer* renderer, KIV_Texture* texture, float* width_scale, float* height_scale) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  // Texturing and the binding are left on for the caller's own GL calls, until
  // GLES1_UnbindTexture.
  data.setTexturing(true);
  bind(data, texture);
  return gl::reportScales(texture, width_scale, height_scale);
}

int GLES1_UnbindTexture(KIV_Renderer* renderer, KIV_Texture* /*texture*/) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  data.setTexturing(false);
  // GL's own binding is not changed, only forgotten. The next textured draw then binds its texture
  // anew, whatever the caller has bound in the meantime.
  data.state.texture = nullptr;
  return 0;
}
