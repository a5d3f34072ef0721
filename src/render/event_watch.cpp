// The renderer's event watch. On Android most events are pushed by Java threads while the application draws.
#include <cmath>
#include <cstdint>
#include <utility>

#include "render/renderer.h"

using namespace kiv::render;
using kiv::saturate;
using kiv::ScopedLock;

namespace {

void tellDriver(KIV_Renderer& renderer, const KIV_WindowEvent& event) {
  if (renderer.ops.WindowEvent) renderer.ops.WindowEvent(&renderer, &event);
}

// Refitting queues commands and may flush, which only the drawing thread may do, and not from inside a flush.
void onOutputChanged(KIV_Renderer& renderer, const KIV_WindowEvent& event) {
  {
    const ScopedLock lock(renderer.target_mutex);
    (event.event == KIV_WINDOWEVENT_SIZE_CHANGED ? renderer.deferred_resize : renderer.deferred_display_change) = event;
    renderer.has_deferred_change = true;
  }
  if (renderer.drawing_thread == KIV_ThreadID()) applyDeferredChanges(renderer);
}

void onWindowEvent(KIV_Renderer& renderer, const KIV_WindowEvent& event) {
  if (event.windowid != renderer.window_id) return;
  if (event.event == KIV_WINDOWEVENT_SIZE_CHANGED || event.event == KIV_WINDOWEVENT_DISPLAY_CHANGED) {
    onOutputChanged(renderer, event);
    return;
  }
  tellDriver(renderer, event);
  const auto show_unless = [&](uint32_t flag) {
    if (!(KIV_GetWindowFlags(renderer.window) & flag)) renderer.hidden = false;
  };
  switch (event.event) {
    case KIV_WINDOWEVENT_SHOWN: show_unless(KIV_WINDOW_MINIMIZED); break;
    case KIV_WINDOWEVENT_HIDDEN:
    case KIV_WINDOWEVENT_MINIMIZED: renderer.hidden = true; break;
    case KIV_WINDOWEVENT_MAXIMIZED:
    case KIV_WINDOWEVENT_RESTORED: show_unless(KIV_WINDOW_HIDDEN); break;
    default: break;
  }
}

// From window units to logical units, along one axis.
struct Axis {
  int origin;
  float unit;

  Axis(double viewport_start, float scale, float dpi)
      : origin(saturate<int>(viewport_start * dpi)), unit(scale * dpi) {}

  int position(int value) const { return saturate<int>(static_cast<float>(int64_t{value} - origin) / unit); }

  // Carries the fraction over, or slow movements would be lost.
  int movement(int value, float& remainder) const {
    if (value == 0) return 0;
    const float exact = remainder + static_cast<float>(value) / unit;
    remainder = std::isfinite(exact) ? exact - std::trunc(exact) : 0;
    return saturate<int>(exact);
  }
};

// `motion` is the event when it has relative values too.
void mapPointer(KIV_Renderer& renderer, uint32_t window_id, int32_t& x, int32_t& y,
                KIV_MouseMotionEvent* motion = nullptr) {
  if (window_id != renderer.window_id) return;
  const WindowView window = KIV_GetWindowViewState(&renderer);
  const View& view = window.view;
  if (view.logical_w == 0) return;
  const Axis across(view.viewport.x, view.scale.x, window.dpi_scale.x);
  const Axis down(view.viewport.y, view.scale.y, window.dpi_scale.y);
  x = across.position(x);
  y = down.position(y);
  if (!motion || !renderer.relative_scaling) return;
  const ScopedLock lock(renderer.target_mutex);
  motion->xrel = across.movement(motion->xrel, renderer.relative_remainder.x);
  motion->yrel = down.movement(motion->yrel, renderer.relative_remainder.y);
}

// From a fraction of the output to a fraction of the viewport.
float withinViewport(float value, double viewport_start, double viewport_size, float output_size) {
  if (output_size == 0) return 0.5f;
  const auto start = static_cast<float>(viewport_start / output_size);
  const auto size = static_cast<float>(viewport_size / output_size);
  if (value <= start) return 0;
  return value >= start + size ? 1 : (value - start) / size;
}

// With the output size that the view was fitted to, not the window's own, which only the video thread may read.
void mapFinger(KIV_Renderer& renderer, KIV_TouchFingerEvent& finger) {
  const WindowView window = KIV_GetWindowViewState(&renderer);
  const ExactRect& viewport = window.view.viewport;
  finger.x = withinViewport(finger.x, viewport.x, viewport.w, static_cast<float>(window.output.x));
  finger.y = withinViewport(finger.y, viewport.y, viewport.h, static_cast<float>(window.output.y));
}

}  // namespace

void kiv::render::applyDeferredChanges(KIV_Renderer& renderer) {
  if (renderer.queue.running) return;
  std::optional<KIV_WindowEvent> events[2];
  {
    const ScopedLock lock(renderer.target_mutex);
    events[0] = std::exchange(renderer.deferred_resize, std::nullopt);
    events[1] = std::exchange(renderer.deferred_display_change, std::nullopt);
    renderer.has_deferred_change = false;
  }
  if (!renderer.window) return;
  for (const std::optional<KIV_WindowEvent>& event : events) {
    if (event) tellDriver(renderer, *event);
  }
  refitWindowView(renderer);
}

int KIV_RenderWindowEventWatch(void* userdata, KIV_Event* event) {
  KIV_Renderer& renderer = *static_cast<KIV_Renderer*>(userdata);
  KIV_MouseMotionEvent& motion = event->mouse_motion;
  KIV_MouseButtonEvent& button = event->mouse_button;
  KIV_MouseWheelEvent& wheel = event->mouse_wheel;
  switch (event->type) {
    case KIV_WINDOWEVENT: onWindowEvent(renderer, event->window); break;
    case KIV_MOUSEMOTION: mapPointer(renderer, motion.windowid, motion.x, motion.y, &motion); break;
    case KIV_MOUSEBUTTONDOWN:
    case KIV_MOUSEBUTTONUP: mapPointer(renderer, button.windowid, button.x, button.y); break;
    case KIV_MOUSEWHEEL: mapPointer(renderer, wheel.windowid, wheel.mouseX, wheel.mouseY); break;
    case KIV_FINGERDOWN:
    case KIV_FINGERUP:
    case KIV_FINGERMOTION: mapFinger(renderer, event->touch_finger); break;
    default: break;
  }
  return 0;
}
