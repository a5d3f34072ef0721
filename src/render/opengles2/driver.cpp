/*
 * Creates and ends the ES 2 renderer and ties it to the shared GL layer through kDialect and kOps.
 * The start hook compiles the shaders, lists the YUV and external formats that they make possible,
 * and sets the GL state that drawing later relies on. Programs are linked later, when a draw first
 * needs them. The error check of the render data is also here; it asks GL only under a debug
 * context.
 */
#include "render/opengles2/driver.h"

#include "render/gl/blend.h"
#include "render/gl/framebuffer.h"
#include "render/gl/texture.h"

using namespace kiv::render;

namespace {

int GLES2_SetRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture) {
  return gl::setRenderTarget(renderer, texture, "glFramebufferTexture2D() failed");
}

int GLES2_RenderReadPixels(KIV_Renderer* renderer, const KIV_Rect& rect, uint32_t format, void* pixels, int pitch) {
  if (gl::renderReadPixels(renderer, rect, format, pixels, pitch) < 0) return kiv::failed();
  // Under a debug context, a GL error turns a read that seemed to succeed into -1.
  return gl::dataOf<GLES2_RenderData>(renderer).checkErrors("glReadPixels()");
}

void GLES2_DestroyRenderer(KIV_Renderer* renderer) {
  // Programs and shaders can be deleted only while the context is current, and their names are in
  // the render data, so this comes before destroyRenderer.
  const bool active = gl::activateRenderer(renderer);
  if (active) GLES2_DeletePrograms(gl::dataOf<GLES2_RenderData>(renderer));
  gl::destroyRenderer<GLES2_RenderData>(renderer, active);
}

// Appends to the formats already listed. The array must have room for them: start adds up to five.
void addFormats(KIV_RendererInfo& info, std::initializer_list<uint32_t> formats) {
  for (const uint32_t format : formats) info.texture_formats[info.num_texture_formats++] = format;
}

int start(KIV_Renderer* renderer) {
  auto& data = gl::dataOf<GLES2_RenderData>(renderer);
  // Compiling every kind before kExternal now makes a failure refuse the renderer, instead of
  // showing up at some later draw. A new kind that devices may lack must therefore not be placed
  // before kExternal.
  for (int kind = 0; kind < static_cast<int>(GLES2_ShaderKind::kExternal); ++kind) {
    if (!GLES2_CompileShader(data, static_cast<GLES2_ShaderKind>(kind))) return kiv::failed();
  }
  addFormats(renderer->info, {KIV_PIXELFORMAT_YV12, KIV_PIXELFORMAT_IYUV, KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_NV21});
  // This shader may fail: the renderer then works without external textures, and the format is not
  // listed.
  if (GLES2_CompileShader(data, GLES2_ShaderKind::kExternal)) {
    addFormats(renderer->info, {KIV_PIXELFORMAT_EXTERNAL_OES});
  }
  // The triangles 0 1 3 and 1 3 2 share the edge from 1 to 3 and together cover the rectangle.
  renderer->rect_index_order = {0, 1, 3, 1, 3, 2};

  int context_flags = 0;
  // If the query fails, debug is false and checkErrors returns 0 at once.
  data.debug = KIV_GL_GetAttribute(KIV_GLATTRIBUTE_CONTEXT_FLAGS, &context_flags) == 0 &&
               (context_flags & KIV_GLCONTEXTFLAG_DEBUG);

  data.glActiveTexture(GL_TEXTURE0);
  // With an alignment of 1, rows may start at any byte. At GL's default of 4, a chroma plane 5
  // bytes wide would be read in steps of 8 bytes a row.
  data.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  data.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  data.glEnableVertexAttribArray(kGles2Position);
  data.glEnableVertexAttribArray(kGles2Color);
  // Matches the initial texturing = false, as pointAtVertices switches this array only on a
  // change.
  data.glDisableVertexAttribArray(kGles2TexCoord);
  // Only reports: the result does not decide whether the renderer is created. The name is given
  // because the default would be that of this function.
  data.checkErrors("generic", "GLES2_CreateRenderer");
  return 0;
}

constexpr KIV_RenderOps kOps = {
    .WindowEvent = gl::windowEvent,
    .GetOutputSize = gl::getOutputSize,
    .SupportsBlendMode = gl::supportsBlendMode,
    .CreateTexture = GLES2_CreateTexture,
    .QueueSetViewport = queueNoOp,
    .QueueSetDrawColor = queueNoOp,
    .QueueDrawPoints = GLES2_QueueDrawPoints,
    .QueueDrawLines = GLES2_QueueDrawLines,
    .QueueGeometry = GLES2_QueueGeometry,
    .RunCommandQueue = GLES2_RunCommandQueue,
    .UpdateTexture = GLES2_UpdateTexture,
    .UpdateTextureYUV = GLES2_UpdateTextureYUV,
    .UpdateTextureNV = GLES2_UpdateTextureNV,
    .LockTexture = gl::lockTexture,
    .UnlockTexture = gl::unlockTexture,
    .SetTextureScaleMode = GLES2_SetTextureScaleMode,
    .SetRenderTarget = GLES2_SetRenderTarget,
    .RenderReadPixels = GLES2_RenderReadPixels,
    .RenderPresent = gl::renderPresent,
    .DestroyTexture = gl::destroyTexture,
    .DestroyRenderer = GLES2_DestroyRenderer,
    .SetVSync = gl::setVSync,
    .GL_BindTexture = GLES2_BindTexture,
    .GL_UnbindTexture = GLES2_UnbindTexture,
    .ReleaseWindow = gl::deleteContext,
};

constexpr gl::Dialect kDialect = {
    .driver = &GLES2_RenderDriver,
    .ops = &kOps,
    .version = {2, 0},
    .accepts = [](gl::Version version) { return version.major >= 2; },
    .makeData = []() -> gl::RenderData* { return kiv::make<GLES2_RenderData>().release(); },
    .start = start,
};

}  // namespace

int GLES2_RenderData::checkErrors(const char* prefix, const char* function, int line) const {
  if (!debug) return 0;
  int result = 0;
  // Runs once for each error found, so a single one is enough to make the result that of
  // kiv::fail.
  drainErrors([&](GLenum error) {
    result = kiv::fail("%s: %s (%d): %s %s (0x%X)", prefix, "src/render/opengles2/KIV_render_gles2", line, function,
                       gl::errorName(error), error);
  });
  return result;
}

KIV_Renderer* GLES2_CreateRenderer(KIV_Window* window, uint32_t flags) {
  return gl::createRenderer(window, flags, kDialect);
}
