/*
 * Makes, finds and destroys renderers, and ties them to windows through two entries in a window's
 * data: its renderer, and the work under way on it. Creation lets a driver make the record, fills
 * in the core's fields, then stores the window entry and adds the event watch. Destruction takes
 * these ties away again before the driver ends the record. A driver or an event watcher may
 * destroy the window midway, so creation remembers the window before it calls a driver and checks
 * afterwards that it still lives.
 */
#include "render/renderer.h"

#include <algorithm>

#include "KIV_hints.h"
#include "KIV_log.h"
#include "KIV_string.h"
#include "base/hints.h"
#include "render/android_calls.h"
#include "render/texture.h"
#include "video/device.h"
#include "video/render_calls.h"

using namespace kiv::render;

namespace {

constexpr const char* kWindowDataKey = "_KIV_WindowRenderData";
constexpr const char* kWorkDataKey = "_KIV_WindowRendererWork";

// `batching` is only a default here: wantsBatching() lets the hint override it.
struct Choice {
  KIV_Renderer* renderer;
  // An application that asks for one driver may mix in GL calls of its own, and expects them to run in order.
  bool batching;
};

using kiv::video::KnownWindow;

// A driver may remake the window, and a watcher of the events that this posts may destroy it or stop video, and make
// another window in its place.
bool isGone(const KnownWindow& known) { return !known.isLive(); }

// Tries an explicit index first, then the driver that the hint names, then the table in order. An
// index within the table is final, with no second choice if that driver fails. A negative index
// starts the search, and a hinted driver that fails falls through to the table.
Choice createWithDriver(KIV_Window* window, const KnownWindow& known, int index, uint32_t flags) {
  const int last = KIV_GetNumRenderDrivers() - 1;
  if (index > last) return {kiv::fail("index must be -1 or in the range of 0 - %d", last), false};
  if (index >= 0) return {kDrivers[index]->CreateRenderer(window, flags), false};

  if (const int named = findDriver(KIV_GetHint("KIV_RENDER_DRIVER")); named >= 0) {
    if (KIV_Renderer* renderer = kDrivers[named]->CreateRenderer(window, flags)) return {renderer, false};
    // The next driver would be handed a window that no longer exists, so the search ends here.
    if (isGone(known)) return {nullptr, false};
  }
  for (const KIV_RenderDriver* driver : kDrivers) {
    // A driver must offer all the requested flags. With 6 requested, one that offers 2 is skipped,
    // since 2 & 6 is 2 and not 6. The hinted driver above is not held to this.
    if ((driver->info.flags & flags) != flags) continue;
    if (KIV_Renderer* renderer = driver->CreateRenderer(window, flags)) return {renderer, true};
    if (isGone(known)) return {nullptr, false};
  }
  return {kiv::fail("Couldn't find matching render driver"), false};
}

// A renderer whose window a watcher of the creation's events has destroyed: the driver must not reach for it.
KIV_Renderer* forsake(KIV_Renderer* renderer) {
  const kiv::KeepError reason;
  renderer->window = nullptr;
  // The driver is called directly because KIV_DestroyRenderer() refuses a record without its tag,
  // which creation sets only after this check.
  renderer->ops.DestroyRenderer(renderer);
  return nullptr;
}

// The hint overrides the caller's flag both ways; the flag counts only as the default.
uint32_t withVSyncHint(uint32_t flags) {
  const bool vsync = KIV_GetHintBoolean("KIV_RENDER_VSYNC", (flags & KIV_RENDERER_PRESENTVSYNC) != 0);
  return vsync ? flags | KIV_RENDERER_PRESENTVSYNC : flags & ~KIV_RENDERER_PRESENTVSYNC;
}

// Whole milliseconds, rounded down: 60 Hz gives 16 and 144 Hz gives 6. An unknown or zero rate
// counts as 60, which also keeps the division from dividing by zero.
uint32_t refreshIntervalMs(KIV_Window* window) {
  constexpr int kUsualRate = 60;
  KIV_DisplayMode mode{};
  const bool known = KIV_GetDesktopDisplayMode(std::max(KIV_GetWindowDisplayIndex(window), 0), &mode) == 0;
  return 1000 / (known && mode.refresh_rate > 0 ? mode.refresh_rate : kUsualRate);
}

// `simulated` has to be worked out before the flag is added to the info below. Afterwards the flag
// no longer tells whether the driver itself waits for the display.
void setUpVSync(KIV_Renderer& renderer, bool wanted) {
  renderer.vsync = {.wanted = wanted,
                    .simulated = wanted && !(renderer.info.flags & KIV_RENDERER_PRESENTVSYNC),
                    .interval_ms = refreshIntervalMs(renderer.window)};
  if (wanted) renderer.info.flags |= KIV_RENDERER_PRESENTVSYNC;
}

// A hint that is set wins over the default, which is true only for a driver found by searching the
// table.
bool wantsBatching(bool by_default) {
  const char* hint = KIV_GetHint("KIV_RENDER_BATCHING");
  return hint ? KIV_HintValueToBool(hint, true) : by_default;
}

// An unset hint, text that is no number and any number but 2 and 3 all end in points.
KIV_LineMethod hintedLineMethod() {
  const char* hint = KIV_GetHint("KIV_RENDER_LINE_METHOD");
  switch (hint ? KIV_atoi(hint) : 0) {
    case 2: return KIV_LineMethod::kLines;
    case 3: return KIV_LineMethod::kGeometry;
    default: return KIV_LineMethod::kPoints;
  }
}

// The queue is flushed first, so that commands queued earlier reach the driver before the caller
// works with the native object. A driver without the slot gives null.
void* askDriverAfterFlush(KIV_Renderer* renderer, void* (*KIV_RenderOps::*slot)(KIV_Renderer*)) {
  if (!enter(renderer)) return nullptr;
  KIV_FlushRenderQueue(renderer);
  return renderer->ops.*slot ? (renderer->ops.*slot)(renderer) : nullptr;
}

}  // namespace

// The window surface of a software renderer may be shown by a renderer of its own, which the window's data does not
// hold: the software renderer stays the window's renderer.
KIV_Renderer* KIV_CreateRenderer(KIV_Window* window, int index, uint32_t flags) {
  // Checked first, since a refusal in the midst would leave a window made anew without its surface.
  if (!Android_AwaitRunning()) return nullptr;
  if (!window) return kiv::invalidParameter("window");
  if (KIV_HasWindowSurface(window)) return kiv::fail("Surface already associated with window");
  const WindowRendererWork* under_way = WindowRendererWork::on(window);
  // During a surface fetch the software renderer may already be stored for the window, so the
  // check for an existing renderer is passed over in that case.
  const bool shows_surface = under_way && under_way->kind() == WindowRendererWork::kSurfaceFetch;
  if (under_way && !shows_surface) return kiv::fail("A renderer is already being made for this window");
  if (!shows_surface && KIV_GetRenderer(window)) return kiv::fail("Renderer already associated with window");
  // Stays in place until the function returns, on every path. A watcher that calls in again for
  // this window meanwhile finds the mark and is refused above.
  const WindowRendererWork creation(window, WindowRendererWork::kCreation);
  if (!creation.marked()) return nullptr;
  const KnownWindow known(*window);

  flags = withVSyncHint(flags);
  const auto [renderer, batching] = createWithDriver(window, known, index, flags);
  if (!renderer) return nullptr;
  if (isGone(known)) return forsake(renderer);
  // From here on validate() accepts the record, which KIV_DestroyRenderer() below relies on.
  renderer->tag = kRendererTag;
  renderer->window = window;
  renderer->window_id = KIV_GetWindowID(window);
  renderer->batching = wantsBatching(batching);
  renderer->relative_scaling = KIV_GetHintBoolean("KIV_MOUSE_RELATIVE_SCALING", KIV_TRUE);
  renderer->line_method = hintedLineMethod();
  renderer->hidden = KIV_GetWindowFlags(window) & (KIV_WINDOW_HIDDEN | KIV_WINDOW_MINIMIZED);
  setUpVSync(*renderer, flags & KIV_RENDERER_PRESENTVSYNC);
  refitWindowView(*renderer);

  if (!shows_surface) KIV_SetWindowData(window, kWindowDataKey, renderer);
  // Reading the entry back shows whether it was stored.
  if (!shows_surface && KIV_GetRenderer(window) != renderer) {
    KIV_DestroyRenderer(renderer);
    return kiv::outOfMemory();
  }
  KIV_RenderSetViewport(renderer, nullptr);
  // Added only once the record is filled in, since the watch may read the view and target from
  // another thread at once.
  KIV_AddEventWatch(KIV_RenderWindowEventWatch, renderer);
  KIV_LogInfo(KIV_LOGCATEGORY_RENDER, "Created renderer: %s", renderer->info.name);
  return renderer;
}

// Both pointers are checked before a window is made, so a refusal leaves none behind. If only the
// renderer fails, the window stays open and `*window` still points to it.
int KIV_CreateWindowAndRenderer(int width, int height, uint32_t window_flags, KIV_Window** window,
                                KIV_Renderer** renderer) {
  if (!window) return kiv::invalidParameter("window");
  if (!renderer) return kiv::invalidParameter("renderer");
  *window = KIV_CreateWindow(nullptr, KIV_POS_UNDEFINED, KIV_POS_UNDEFINED, width, height, window_flags);
  *renderer = *window ? KIV_CreateRenderer(*window, -1, 0) : nullptr;
  return *renderer ? 0 : kiv::failed();
}

// No window means no window data and no event watch, and KIV_DestroyRenderer() skips both when
// `window` is null.
KIV_Renderer* KIV_CreateSoftwareRenderer(KIV_Surface* surface) {
  KIV_Renderer* renderer = SoftRenderer_CreateForSurface(surface);
  if (!renderer) return nullptr;
  renderer->tag = kRendererTag;
  KIV_RenderSetViewport(renderer, nullptr);
  return renderer;
}

// The order matters: the watch goes first so that no event reaches a half-destroyed record, and
// the driver comes last because the target and textures still need it. The texture loop ends only
// because KIV_DestroyTexture() takes the head off the list.
void KIV_DestroyRenderer(KIV_Renderer* renderer) {
  if (!validate(renderer)) return;
  if (renderer->queue.running) {
    kiv::fail("A renderer cannot be destroyed while it draws");
    return;
  }
  if (renderer->window) KIV_DelEventWatch(KIV_RenderWindowEventWatch, renderer);
  renderer->queue.recycle();
  if (renderer->target) {
    renderer->ops.SetRenderTarget(renderer, nullptr);
    recordTarget(*renderer, nullptr);
  }
  while (renderer->textures) KIV_DestroyTexture(renderer->textures);
  // A renderer that shows a window's surface finds the software renderer here and must leave that
  // entry alone.
  if (renderer->window && KIV_GetRenderer(renderer->window) == renderer) {
    KIV_SetWindowData(renderer->window, kWindowDataKey, nullptr);
  }
  renderer->tag = nullptr;
  renderer->ops.DestroyRenderer(renderer);
}

// Marks nest: the previous one is read before this one replaces it, and the destructor puts it
// back. `marked_` stays empty if the entry did not take.
kiv::render::WindowRendererWork::WindowRendererWork(KIV_Window* window, Kind kind)
    : window_(window), kind_(kind), outer_(static_cast<WindowRendererWork*>(KIV_GetWindowData(window, kWorkDataKey))) {
  KIV_SetWindowData(window, kWorkDataKey, this);
  if (on(window) == this) {
    marked_.emplace(*window);
  } else if (KIV_GetWindowID(window) != 0) {
    outOfMemory();  // An invalid window keeps its own error text.
  }
}

// Without a stored mark, or with the window gone, there is nothing to restore, and the address may
// belong to another window.
kiv::render::WindowRendererWork::~WindowRendererWork() {
  if (marked_ && marked_->isLive()) KIV_SetWindowData(window_, kWorkDataKey, outer_);
}

const WindowRendererWork* kiv::render::WindowRendererWork::on(KIV_Window* window) {
  return static_cast<const WindowRendererWork*>(KIV_GetWindowData(window, kWorkDataKey));
}

// The renderer outlives its window. The driver lets go while `window` still points to it, and only
// then is the pointer cleared, after which KIV_DestroyRenderer() skips its window steps.
void kiv::render::forgetWindow(KIV_Window* window) {
  KIV_Renderer* renderer = KIV_GetRenderer(window);
  if (!renderer) return;
  KIV_DelEventWatch(KIV_RenderWindowEventWatch, renderer);
  if (renderer->ops.ReleaseWindow) renderer->ops.ReleaseWindow(renderer);
  renderer->window = nullptr;
  renderer->hidden = false;  // Or drawing would go on to succeed, where it should tell of the loss.
}

KIV_Renderer* KIV_GetRenderer(KIV_Window* window) {
  return static_cast<KIV_Renderer*>(KIV_GetWindowData(window, kWindowDataKey));
}

KIV_Window* KIV_RenderGetWindow(KIV_Renderer* renderer) { return enter(renderer) ? renderer->window : nullptr; }

// The flags in the copy include vertical sync even where it is only simulated.
int KIV_GetRendererInfo(KIV_Renderer* renderer, KIV_RendererInfo* info) {
  if (!enter(renderer)) return kiv::failed();
  if (!info) return kiv::invalidParameter("info");
  *info = renderer->info;
  return 0;
}

void* KIV_RenderGetMetalLayer(KIV_Renderer* renderer) {
  return askDriverAfterFlush(renderer, &KIV_RenderOps::GetMetalLayer);
}

void* KIV_RenderGetMetalCommandEncoder(KIV_Renderer* renderer) {
  return askDriverAfterFlush(renderer, &KIV_RenderOps::GetMetalCommandEncoder);
}
