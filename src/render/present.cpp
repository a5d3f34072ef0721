// The end of a frame: reading it back, showing it, and pacing it.
#include <cstddef>

#include "KIV_timer.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "surface/format.h"
#include "surface/rect.h"

using namespace kiv::render;

namespace {

// The format of what is being drawn to: the target texture if there is one, otherwise the known
// surface format, otherwise that of the window.
uint32_t targetFormat(const KIV_Renderer& renderer) {
  if (renderer.target) return renderer.target->format;
  return renderer.surface_format ? renderer.surface_format : KIV_GetWindowPixelFormat(renderer.window);
}

// Frames that overran a little keep the cadence; after a long pause there is no catching up.
void waitForRefresh(KIV_Renderer::VSync& vsync) {
  constexpr uint32_t kLongPauseMs = 1000;
  if (vsync.interval_ms == 0) return;
  uint32_t now = KIV_GetTicks();
  // Unsigned subtraction keeps the difference right when the tick counter wraps around.
  if (const uint32_t early = now - vsync.last_present_ms; early < vsync.interval_ms) {
    KIV_Delay(vsync.interval_ms - early);
    now = KIV_GetTicks();
  }
  const uint32_t elapsed = now - vsync.last_present_ms;
  const bool restarts = vsync.last_present_ms == 0 || elapsed > kLongPauseMs;
  // Drops whole missed intervals but keeps the phase: with an interval of 16, a last present at
  // 1000 and now at 1035, 35 % 16 = 3 gives 1032, so the next frame is due at 1048.
  vsync.last_present_ms = restarts ? now : now - elapsed % vsync.interval_ms;
}

}  // namespace

int KIV_RenderReadPixels(KIV_Renderer* renderer, const KIV_Rect* rect, uint32_t format, void* pixels, int pitch) {
  if (!enter(renderer)) return kiv::failed();
  if (!renderer->ops.RenderReadPixels) return kiv::unsupported();
  // Queued drawing has to run first, or the pixels read would lack it.
  KIV_FlushRenderQueue(renderer);
  if (format == KIV_PIXELFORMAT_UNKNOWN) format = targetFormat(*renderer);

  const KIV_Rect viewport = renderer->view.viewport.floored();
  KIV_Rect area = viewport;
  if (kiv::isEmpty(viewport) || (rect && !KIV_IntersectRect(rect, &viewport, &area))) return 0;
  // The caller's buffer corresponds to the whole of `rect`. If clipping moves the left edge from
  // -10 to 0, writing starts 10 pixels into each row.
  if (rect && pixels) {
    pixels = static_cast<uint8_t*>(pixels) + (ptrdiff_t{area.y} - rect->y) * pitch +
             (ptrdiff_t{area.x} - rect->x) * kiv::bytesPerPixel(format);
  }
  return renderer->ops.RenderReadPixels(renderer, area, format, pixels, pitch);
}

void KIV_RenderPresent(KIV_Renderer* renderer) {
  if (!enter(renderer)) return;
  KIV_FlushRenderQueue(renderer);
  const bool presented = !renderer->hidden && renderer->ops.RenderPresent(renderer) >= 0;
  // A loop that relies on vsync must not spin while nothing is shown.
  if (renderer->vsync.simulated || (!presented && renderer->vsync.wanted)) waitForRefresh(renderer->vsync);
}

int KIV_RenderSetVSync(KIV_Renderer* renderer, int vsync) {
  if (!enter(renderer)) return kiv::failed();
  if (vsync != 0 && vsync != 1) return kiv::unsupported();
  // A missing or refusing driver function leads to pacing by waitForRefresh.
  const bool by_driver = renderer->ops.SetVSync && renderer->ops.SetVSync(renderer, vsync) == 0;
  renderer->vsync.wanted = vsync;
  renderer->vsync.simulated = vsync && !by_driver;
  if (by_driver) return 0;
  uint32_t& flags = renderer->info.flags;
  // Reached only without the driver's help, so the flag then reports the simulated vsync.
  flags = vsync ? flags | KIV_RENDERER_PRESENTVSYNC : flags & ~KIV_RENDERER_PRESENTVSYNC;
  return 0;
}
