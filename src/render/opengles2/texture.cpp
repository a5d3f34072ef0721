// The textures of ES 2. Their bytes are stored as they come, one GL texture for each plane; shaders make sense of them.
#include "render/gl/texture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>

#include "render/gl/framebuffer.h"
#include "render/opengles2/driver.h"
#include "surface/format.h"
#include "surface/yuv/planes.h"

using namespace kiv::render;
using kiv::yuv::halved;
using kiv::yuv::Layout;
using kiv::yuv::layoutOf;

namespace {

// GL returns a luminance sample in r, which is where the fragment shader reads luma and planar
// chroma.
constexpr gl::Texel kOneSample = {GL_LUMINANCE, 1};
constexpr gl::Texel kTwoSamples = {GL_LUMINANCE_ALPHA, 2};

// Formats without a YUV layout count as one plane, planar ones as three (Y, U, V) and the
// remaining ones as two, with the chroma interleaved in the second.
int planeCount(uint32_t format) {
  const std::optional<Layout> layout = layoutOf(format);
  return !layout ? 1 : layout == Layout::kPlanar ? 3 : 2;
}

// Has to agree with the swizzles of the shaders: interleaved chroma goes into luminance and alpha,
// and other planes of a FourCC format have a single channel.
gl::Texel texelOf(uint32_t format, int plane) {
  if (!kiv::isFourCC(format)) return gl::kRgba;
  return plane == 1 && layoutOf(format) == Layout::kSemiPlanar ? kTwoSamples : kOneSample;
}

// Chroma planes have half the resolution on both axes, so a rectangle at (10, 4) starts at (5, 2)
// in them. The same mapping serves allocation and uploads, which keeps the two consistent.
KIV_Rect partOfPlane(const KIV_Rect& rect, int plane) {
  return plane == 0 ? rect : KIV_Rect{rect.x / 2, rect.y / 2, halved(rect.w), halved(rect.h)};
}

// Calls `visit` for each plane with its unit active, until one fails. Unit 0 is the active one afterwards.
template <class Visit>
int forEachPlane(const GLES2_RenderData& data, const KIV_Texture* texture, Visit visit) {
  int result = 0;
  // Counting down is what leaves unit 0 active. After a failure the loop goes on switching units
  // without visiting, so that this also holds on the error path.
  for (int plane = planeCount(texture->format) - 1; plane >= 0; --plane) {
    data.glActiveTexture(GL_TEXTURE0 + plane);
    if (result == 0) result = visit(plane);
  }
  return result;
}

// Runs with the unit of the plane active, as a visitor of forEachPlane. The name goes straight
// into the texture's data, which therefore has to be attached beforehand.
int createPlane(const GLES2_RenderData& data, const KIV_Texture* texture, int plane) {
  constexpr const char* kCaller = "GLES2_CreateTexture";
  gl::TextureData& image = gl::dataOf(texture);
  data.glGenTextures(1, &image.planes[plane]);
  if (data.checkErrors("glGenTexures()", kCaller) < 0) return kiv::failed();
  data.glBindTexture(image.texture_type, image.planes[plane]);
  gl::setSampling(data, image.texture_type, texture->scale_mode);
  // An external texture gets a name and its sampling state, but no storage, since its image is
  // supplied from outside.
  if (image.texture_type == GL_TEXTURE_EXTERNAL_OES) return 0;
  const KIV_Rect size = partOfPlane(texture->bounds(), plane);
  gl::allocateStorage(data, texelOf(texture->format, plane), size.w, size.h);
  return data.checkErrors("glTexImage2D()", kCaller);
}

// `planes` are by texture unit.
int uploadPlanes(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, std::array<Plane, 3> planes,
                 const char* caller = __builtin_FUNCTION()) {
  // The default argument of `caller` is evaluated at the call, so an error names the public
  // function that asked for the upload.
  const gl::TextureData& image = gl::dataOf(texture);
  if (image.texture_type == GL_TEXTURE_EXTERNAL_OES) return 0;  // Its pixels come from elsewhere.
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES2_RenderData>(renderer);
  // The upload binds this texture's planes to the units, so the record of the bound texture no
  // longer holds.
  data.state.texture = nullptr;
  const int result = forEachPlane(data, texture, [&](int plane) {
    data.glBindTexture(image.texture_type, image.planes[plane]);
    return gl::texSubImage(data, partOfPlane(rect, plane), texelOf(texture->format, plane), planes[plane]);
  });
  return result < 0 ? result : data.checkErrors("glTexSubImage2D()", caller);
}

}  // namespace

void GLES2_BindPlanes(GLES2_RenderData& data, const KIV_Texture* texture) {
  const gl::TextureData& image = gl::dataOf(texture);
  forEachPlane(data, texture, [&](int plane) {
    data.glBindTexture(image.texture_type, image.planes[plane]);
    return 0;
  });
  // Recorded only now that all planes are bound, one per unit.
  data.state.texture = texture;
}

int GLES2_CreateTexture(KIV_Renderer* renderer, KIV_Texture* texture) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES2_RenderData>(renderer);
  data.state.texture = nullptr;
  const bool external = texture->format == KIV_PIXELFORMAT_EXTERNAL_OES;
  // Checked before any data is attached or GL object made, so a refusal leaves nothing behind.
  if (external && texture->access != KIV_TEXTUREACCESS_STATIC) {
    return kiv::fail("Unsupported texture access for KIV_PIXELFORMAT_EXTERNAL_OES");
  }
  if (gl::attachData(texture) < 0) return kiv::failed();
  // Has to be set before the planes are created, as createPlane uses it both as the binding target
  // and to decide whether to allocate storage.
  if (external) gl::dataOf(texture).texture_type = GL_TEXTURE_EXTERNAL_OES;

  if (forEachPlane(data, texture, [&](int plane) { return createPlane(data, texture, plane); }) < 0) {
    return kiv::failed();
  }
  if (texture->access == KIV_TEXTUREACCESS_TARGET && gl::assignFramebuffer(data, texture) < 0) return kiv::failed();
  return data.checkErrors("generic");
}

// Takes all planes in one block of memory. A format with several planes is split up by
// GetYUVPlanes, using the height of the rectangle and the pitch, before the common upload.
int GLES2_UpdateTexture(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane pixels) {
  if (planeCount(texture->format) == 1) return uploadPlanes(renderer, texture, rect, {pixels});
  const auto planes = GetYUVPlanes(rect.h, texture->format, pixels.bytes, pixels.pitch);
  if (!planes) return kiv::failed();
  const auto [y, u, v] = planes->first;
  const auto pitch = static_cast<int>(planes->chroma_pitch);
  // Interleaved chroma begins at whichever of U and V has the lower address: U for NV12, V for
  // NV21. The third entry then goes unused, because only two planes are visited.
  const uint8_t* second = planes->layout == Layout::kPlanar ? u : std::min(u, v);
  return uploadPlanes(renderer, texture, rect, {pixels, Plane{second, pitch}, Plane{v, pitch}});
}

int GLES2_UpdateTextureYUV(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane y, Plane u,
                           Plane v) {
  return uploadPlanes(renderer, texture, rect, {y, u, v});
}

// The byte order within `uv` is not changed here; the NV12 and NV21 shaders differ in how they
// read it.
int GLES2_UpdateTextureNV(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane y, Plane uv) {
  return uploadPlanes(renderer, texture, rect, {y, uv});
}

void GLES2_SetTextureScaleMode(KIV_Renderer* renderer, KIV_Texture* texture, KIV_ScaleMode mode) {
  if (!gl::activateRenderer(renderer)) return;
  auto& data = gl::dataOf<GLES2_RenderData>(renderer);
  // Texture parameters apply to whatever is bound to the active unit, so each plane has to be
  // bound before its filter is set.
  GLES2_BindPlanes(data, texture);
  forEachPlane(data, texture, [&](int /*plane*/) {
    gl::setFilter(data, gl::dataOf(texture).texture_type, mode);
    return 0;
  });
  // Forgets the texture although it is still bound, so the record does not claim it for later
  // drawing.
  data.state.texture = nullptr;
}

int GLES2_BindTexture(KIV_Renderer* renderer, KIV_Texture* texture, float* width_scale, float* height_scale) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  GLES2_BindPlanes(gl::dataOf<GLES2_RenderData>(renderer), texture);
  return gl::reportScales(texture, width_scale, height_scale);
}

int GLES2_UnbindTexture(KIV_Renderer* renderer, KIV_Texture* texture) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  gl::RenderData& data = gl::dataOf(renderer);
  // Affects the active unit only, which is unit 0 after forEachPlane.
  data.glBindTexture(gl::dataOf(texture).texture_type, 0);
  data.state.texture = nullptr;
  return 0;
}
