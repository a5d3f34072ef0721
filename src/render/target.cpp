// Switching between the window and a texture as what is drawn into.
#include "render/renderer.h"
#include "render/texture.h"

using namespace kiv::render;

namespace {

View wholeViewOf(const KIV_Texture& texture) {
  return {.logical_w = texture.w,
          .logical_h = texture.h,
          .viewport = {.w = static_cast<double>(texture.w), .h = static_cast<double>(texture.h)}};
}

}  // namespace

// The window's view is saved only while the window is still the target. Going from the window to
// texture A and then to B keeps the copy made before A, so the later step back to the window
// restores the window's view and not that of A.
void kiv::render::recordTarget(KIV_Renderer& renderer, KIV_Texture* target) {
  const ScopedLock lock(renderer.target_mutex);
  if (!renderer.target) renderer.saved_window_view = renderer.view;
  renderer.target = target;
  renderer.view = target ? wholeViewOf(*target) : renderer.saved_window_view;
}

int kiv::render::switchTarget(KIV_Renderer& renderer, KIV_Texture* target) {
  if (target == renderer.target) return 0;
  // Commands still in the queue were meant for the old target, so they run before the driver
  // changes over.
  KIV_FlushRenderQueue(&renderer);
  if (renderer.ops.SetRenderTarget(&renderer, target) < 0) {
    const KeepError reason;
    // Puts the driver back on the target that the renderer still records. This second call may set
    // an error of its own, hence the KeepError.
    renderer.ops.SetRenderTarget(&renderer, renderer.target);
    return failed();
  }
  recordTarget(renderer, target);
  if (KIV_QueueViewportCommand(&renderer) < 0) return failed();
  return finishCall(&renderer, KIV_QueueClipRectCommand(&renderer));
}

KIV_Bool KIV_RenderTargetSupported(KIV_Renderer* renderer) {
  return renderer && renderer->ops.SetRenderTarget && (renderer->info.flags & KIV_RENDERER_TARGETTEXTURE);
}

int KIV_SetRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture) {
  // A null renderer skips enter() and is turned down as unsupported on the next line.
  if (renderer && !enter(renderer)) return kiv::failed();
  if (!KIV_RenderTargetSupported(renderer)) return kiv::unsupported();
  if (!texture) return switchTarget(*renderer, nullptr);
  if (!validate(texture, renderer)) return kiv::failed();
  if (texture->access != KIV_TEXTUREACCESS_TARGET) {
    return kiv::fail("Texture not created with KIV_TEXTUREACCESS_TARGET");
  }
  return switchTarget(*renderer, texture->drawn());
}

KIV_Texture* KIV_GetRenderTarget(KIV_Renderer* renderer) { return enter(renderer) ? renderer->target : nullptr; }
