/*
 * Sets up the fixed-function ES 1.1 renderer and plugs it into the GL layer that both drivers
 * share. GLES1_CreateRenderer passes kDialect to gl::createRenderer, and that names the version
 * wanted, the factory for the render data, the start hook and the table of operations. The table
 * mixes shared gl:: functions with GLES1_ ones. The start hook leaves GL in the state that the
 * shadow in GLES1_RenderData assumes, so the two agree from the first draw on.
 */
#include "render/opengles/driver.h"

#include "render/gl/blend.h"
#include "render/gl/framebuffer.h"
#include "render/gl/texture.h"

using namespace kiv::render;

namespace {

int GLES1_SetRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture) {
  // Framebuffer objects are an extension to ES 1.1, so this is asked before any of their functions
  // is needed.
  if (!gl::dataOf(renderer).has_framebuffer_object) {
    return kiv::fail("Can't enable render target support in this renderer");
  }
  return gl::setRenderTarget(renderer, texture, "glFramebufferTexture2DOES() failed");
}

void GLES1_DestroyRenderer(KIV_Renderer* renderer) {
  // GL objects can be deleted only while their context is current, so the result of the activation
  // is passed on.
  gl::destroyRenderer<GLES1_RenderData>(renderer, gl::activateRenderer(renderer));
}

int start(KIV_Renderer* renderer) {
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  // A library may know a function that this context lacks.
  if (!KIV_GL_ExtensionSupported("GL_OES_blend_func_separate")) data.glBlendFuncSeparate = nullptr;
  if (!KIV_GL_ExtensionSupported("GL_OES_blend_equation_separate")) data.glBlendEquationSeparate = nullptr;
  if (!KIV_GL_ExtensionSupported("GL_OES_blend_subtract")) data.glBlendEquation = nullptr;

  data.glDisable(GL_DEPTH_TEST);
  data.glDisable(GL_CULL_FACE);
  // With an identity here, positions reach the projection unchanged. setProjection in run.cpp
  // returns to this matrix mode after its work.
  data.glMatrixMode(GL_MODELVIEW);
  data.glLoadIdentity();
  // Every draw reads its positions from an array, so this one stays on. The array of texture
  // coordinates starts off to match has_texcoord_array, because GLES1_SetDrawState switches it
  // only when that flag changes.
  data.glEnableClientState(GL_VERTEX_ARRAY);
  data.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  return 0;
}

constexpr KIV_RenderOps kOps = {
    .WindowEvent = gl::windowEvent,
    .GetOutputSize = gl::getOutputSize,
    .SupportsBlendMode = gl::supportsBlendMode,
    .CreateTexture = GLES1_CreateTexture,
    .QueueSetViewport = queueNoOp,
    .QueueSetDrawColor = queueNoOp,
    .QueueDrawPoints = GLES1_QueueDrawPoints,
    .QueueDrawLines = GLES1_QueueDrawLines,
    .QueueGeometry = GLES1_QueueGeometry,
    .RunCommandQueue = GLES1_RunCommandQueue,
    .UpdateTexture = GLES1_UpdateTexture,
    .LockTexture = gl::lockTexture,
    .UnlockTexture = gl::unlockTexture,
    .SetTextureScaleMode = GLES1_SetTextureScaleMode,
    .SetRenderTarget = GLES1_SetRenderTarget,
    .RenderReadPixels = gl::renderReadPixels,
    .RenderPresent = gl::renderPresent,
    .DestroyTexture = gl::destroyTexture,
    .DestroyRenderer = GLES1_DestroyRenderer,
    .SetVSync = gl::setVSync,
    .GL_BindTexture = GLES1_BindTexture,
    .GL_UnbindTexture = GLES1_UnbindTexture,
    .ReleaseWindow = gl::deleteContext,
};

constexpr gl::Dialect kDialect = {
    .driver = &GLES1_RenderDriver,
    .ops = &kOps,
    .version = {1, 1},
    .accepts = [](gl::Version version) { return version.major == 1 && version.minor == 1; },
    .makeData = []() -> gl::RenderData* { return kiv::make<GLES1_RenderData>().release(); },
    .start = start,
};

}  // namespace

KIV_Renderer* GLES1_CreateRenderer(KIV_Window* window, uint32_t flags) {
  return gl::createRenderer(window, flags, kDialect);
}
