// The renderer record, and the steps with which every renderer call begins and ends.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "KIV_render.h"
#include "KIV_thread.h"
#include "base/support/failure.h"
#include "base/support/lock.h"
#include "render/driver.h"
#include "render/queue.h"
#include "render/view.h"
#include "video/device.h"

enum class KIV_LineMethod { kPoints, kLines, kGeometry };

struct KIV_Renderer {
  struct VSync {
    bool wanted = false;
    bool simulated = false;
    uint32_t interval_ms = 0;
    uint32_t last_present_ms = 0;
  };

  const void* volatile tag = nullptr;  // Volatile, or clearing it just before the end would be optimised away.
  KIV_RenderOps ops;
  KIV_RendererInfo info{};
  void* driver_data = nullptr;

  KIV_Window* window = nullptr;  // Null for a surface renderer, and once the window is destroyed.
  uint32_t window_id = 0;
  uint32_t surface_format = KIV_PIXELFORMAT_UNKNOWN;  // Of a surface renderer.
  std::atomic<bool> hidden = false;
  VSync vsync;

  KIV_Color draw_color{};
  KIV_BlendMode draw_blend_mode = KIV_BLENDMODE_NONE;
  KIV_LineMethod line_method = KIV_LineMethod::kLines;
  // The two triangles of a rectangle whose corners count clockwise from the top left.
  std::array<int32_t, 6> rect_index_order = {0, 1, 2, 0, 2, 3};
  bool integer_scale = false;
  bool batching = false;
  kiv::render::Queue queue;
  KIV_Texture* textures = nullptr;  // Newest first.

  // The event watch reads this group on other threads, so the drawing thread holds the mutex to change it.
  kiv::Mutex target_mutex;
  KIV_Texture* target = nullptr;  // Null is the window.
  kiv::render::View view;
  kiv::render::View saved_window_view;  // While a texture is the target.
  KIV_FPoint dpi_scale = {1, 1};        // Window units for each output pixel.
  KIV_Point window_output = {};         // The window's size in pixels when its view was fitted last.
  KIV_FPoint relative_remainder{};      // Of relative motion, which several threads may push at once.

  // Changes of the output that the watch met where it could not act. The two events are under `target_mutex`.
  std::atomic<KIV_ThreadIDValue> drawing_thread = 0;
  std::atomic<bool> has_deferred_change = false;
  std::optional<KIV_WindowEvent> deferred_resize;
  std::optional<KIV_WindowEvent> deferred_display_change;

  bool relative_scaling = false;
};

// Follows the window, and converts pointer events to logical coordinates. Runs on whichever thread pushes an event.
int KIV_RenderWindowEventWatch(void* userdata, KIV_Event* event);

namespace kiv::render {

inline constexpr char kTags[2] = {};
inline constexpr const void* kRendererTag = &kTags[0];
inline constexpr const void* kTextureTag = &kTags[1];

void applyDeferredChanges(KIV_Renderer& renderer);

// False, with the error text set, for what is no renderer.
[[nodiscard]] inline bool validate(const KIV_Renderer* renderer) {
  if (renderer && renderer->tag == kRendererTag) return true;
  invalidParameter("renderer");
  return false;
}

// The same; the caller then becomes the drawing thread, and catches up with what other threads have left to it.
[[nodiscard]] inline bool enter(KIV_Renderer* renderer) {
  if (!validate(renderer)) return false;
  renderer->drawing_thread.store(KIV_ThreadID(), std::memory_order_relaxed);
  if (renderer->has_deferred_change) applyDeferredChanges(*renderer);
  return true;
}

// The result of a call that has queued commands with the result `queued`. Without batching they are run now.
inline int finishCall(KIV_Renderer* renderer, int queued) {
  if (queued < 0) return queued;
  return renderer->batching ? 0 : KIV_FlushRenderQueue(renderer);
}

// Marks a window, for as long as it lives, while its renderer is made or while the software renderer fetches the
// window's surface. The events that this work posts run watchers, which could otherwise make a second renderer for
// the window: only the renderer that shows a surface may be made meanwhile, and only directly under the fetch.
class WindowRendererWork {
 public:
  enum Kind { kCreation, kSurfaceFetch };

  WindowRendererWork(KIV_Window* window, Kind kind);
  WindowRendererWork(const WindowRendererWork&) = delete;
  ~WindowRendererWork();

  // False, with the error text set, when the mark could not be stored.
  [[nodiscard]] bool marked() const { return marked_.has_value(); }

  // The innermost work under way on the window, or null.
  static const WindowRendererWork* on(KIV_Window* window);

  Kind kind() const { return kind_; }

 private:
  KIV_Window* window_;
  Kind kind_;
  WindowRendererWork* outer_ = nullptr;
  std::optional<video::KnownWindow> marked_;  // A watcher may put another window at the same address.
};

// What a driver answers when it needs a window that has been destroyed.
inline Failure lostWindow() { return fail("Invalid window"); }

// KIV_SetRenderTarget() for a target that has passed the checks.
int switchTarget(KIV_Renderer& renderer, KIV_Texture* target);

// The core's half of that switch: the target and its view.
void recordTarget(KIV_Renderer& renderer, KIV_Texture* target);

}  // namespace kiv::render
