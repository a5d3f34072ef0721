/*
 * Keeps the viewport, clip rectangle, scale and logical size of what is drawn into, and converts
 * between window and logical coordinates. Viewport and clip are stored in output pixels as exact
 * numbers: setters multiply by the scale of the moment, getters divide by the present one. With a
 * logical size set, the scale and the viewport are derived from the output size, for the current
 * target or, after the window has changed, for the window's view. Views are changed under
 * target_mutex, and a new viewport or clip rectangle is then queued for the driver.
 */
#include "render/view.h"

#include <algorithm>
#include <cstdint>

#include "base/hints.h"
#include "base/support/out_parameter.h"
#include "base/support/text.h"
#include "render/renderer.h"
#include "render/texture.h"

using namespace kiv::render;
using kiv::saturate;
using kiv::ScopedLock;
using kiv::storeIfWanted;

namespace {

// One scale for both axes, so that the picture keeps its shape, and the viewport in output pixels.
struct Fit {
  float scale;
  ExactRect viewport;
};

bool wantsOverscan() {
  const kiv::HintValue hint("KIV_RENDER_LOGICAL_SIZE_MODE");
  const std::string_view mode = kiv::viewOf(hint.get());
  // Any text that begins with 1 counts, so "10" does too.
  return mode.starts_with('1') || kiv::equalsIgnoringCase(mode, "overscan");
}

// Neither logical side may be 0, since both are divisors; the callers see to that. An output of
// 1920x1080 with a logical size of 640x480 gets the scale 1080 / 480 = 2.25 and a picture of
// 1440x1080 with margins of 240 left and right. With overscan the scale is 1920 / 640 = 3, and the
// picture of 1920x1440 starts at y -180, cut off above and below.
Fit fitInto(int w, int h, int logical_w, int logical_h, bool integer_scale) {
  constexpr double kSameAspect = 0.0001;
  const auto ratio = [](int a, int b) { return static_cast<float>(a) / static_cast<float>(b); };
  const auto stretched = [](int logical, float scale) { return saturate<int>(std::floor(scale * logical)); };
  const auto centered = [&](float scale, int width, int height) {
    // Margins are whole pixels, cut towards zero: 101 around 100 gives 0. They are negative where
    // the picture is larger than the output.
    const auto margin = [](int64_t outer, int64_t inner) { return std::trunc(static_cast<double>(outer - inner) / 2); };
    return Fit{scale, {margin(w, width), margin(h, height), static_cast<double>(width), static_cast<double>(height)}};
  };

  const float wanted = ratio(logical_w, logical_h);
  const float real = ratio(w, h);
  if (integer_scale) {
    // The division of ints drops the fraction: 1920x1080 for 640x480 gives 1080 / 480 = 2, a
    // picture of 1280x960 at 320, 60. An output smaller than the logical size would give 0, so the
    // scale stays at 1 and the edges are cut off.
    const auto scale = static_cast<float>(std::max(wanted > real ? w / logical_w : h / logical_h, 1));
    return centered(scale, stretched(logical_w, scale), stretched(logical_h, scale));
  }
  const float by_width = ratio(w, logical_w);
  const float by_height = ratio(h, logical_h);
  // With practically the same shape the picture takes the whole output, so rounding cannot leave a
  // thin strip uncovered.
  if (std::fabs(wanted - real) < kSameAspect) return centered(by_width, w, h);
  if ((wanted > real) != wantsOverscan()) return centered(by_width, w, stretched(logical_h, by_width));
  return centered(by_height, stretched(logical_w, by_height), h);
}

// The result is not rounded, so that toLogical() can give back what was set. At scale 1.5 an x of
// 3 is kept as 4.5 and comes back as 3; kept as 4 it would come back as 2.
ExactRect toOutput(const KIV_Rect& rect, KIV_FPoint scale) {
  const double x = scale.x;
  const double y = scale.y;
  return {rect.x * x, rect.y * y, rect.w * x, rect.h * y};
}

KIV_Rect toLogical(const ExactRect& rect, KIV_FPoint scale) {
  return ExactRect{rect.x / scale.x, rect.y / scale.y, rect.w / scale.x, rect.h / scale.y}.floored();
}

template <class Change>
void changeView(KIV_Renderer* renderer, Change change) {
  // KIV_GetWindowViewState() copies the view under the same lock, and so cannot meet one that is
  // half changed.
  const ScopedLock lock(renderer->target_mutex);
  change(renderer->view);
}

int queueViewport(KIV_Renderer* renderer, const ExactRect& viewport) {
  changeView(renderer, [&](View& view) { view.viewport = viewport; });
  return KIV_QueueViewportCommand(renderer);
}

int queueWholeViewport(KIV_Renderer* renderer) {
  KIV_Rect whole{};
  if (outputSize(*renderer, &whole.w, &whole.h) < 0) return kiv::failed();
  // The output size is in output pixels already, hence the scale of 1 whatever the view's own is.
  return queueViewport(renderer, toOutput(whole, {1, 1}));
}

}  // namespace

int kiv::render::windowOutputSize(KIV_Renderer& renderer, int* w, int* h) {
  // The driver's answer comes first, as its output may have more pixels than the window has units.
  // Without that entry the two are taken to be equal.
  if (renderer.ops.GetOutputSize) return renderer.ops.GetOutputSize(&renderer, w, h);
  if (!renderer.window) return fail("Renderer doesn't support querying output size");
  KIV_GetWindowSize(renderer.window, w, h);
  return 0;
}

int kiv::render::outputSize(KIV_Renderer& renderer, int* w, int* h) {
  if (renderer.target) return KIV_QueryTexture(renderer.target, nullptr, nullptr, w, h);
  return windowOutputSize(renderer, w, h);
}

// The watch maps events with the output size, the ratio and the window's view of one moment. So they are measured and
// fitted first, and then changed together.
void kiv::render::refitWindowView(KIV_Renderer& renderer) {
  KIV_Point output{};
  if (windowOutputSize(renderer, &output.x, &output.y) < 0) return;
  KIV_FPoint dpi = renderer.dpi_scale;
  // Zero sizes would be divisors below, so the earlier ratio is kept for them.
  if (renderer.ops.GetOutputSize && output.x > 0 && output.y > 0) {
    KIV_Point window{};
    KIV_GetWindowSize(renderer.window, &window.x, &window.y);
    // Window units per output pixel: a window 800 wide with an output of 1600 gives 0.5.
    dpi = {static_cast<float>(window.x) / output.x, static_cast<float>(window.y) / output.y};
  }
  View& window_view = renderer.target ? renderer.saved_window_view : renderer.view;
  View fitted = window_view;
  // Without a logical size this stands: the window's viewport becomes the whole output, in place
  // of one set earlier, and the scale stays.
  fitted.viewport = {0, 0, static_cast<double>(output.x), static_cast<double>(output.y)};
  if (fitted.logical_w != 0 && fitted.logical_h != 0) {
    const Fit fit = fitInto(output.x, output.y, fitted.logical_w, fitted.logical_h, renderer.integer_scale);
    fitted.viewport = fit.viewport;
    fitted.scale = {fit.scale, fit.scale};
  }
  {
    const ScopedLock lock(renderer.target_mutex);
    renderer.dpi_scale = dpi;
    renderer.window_output = output;
    window_view = fitted;
  }
  // A target keeps its own view; the window's is queued when it becomes the target again.
  if (!renderer.target) KIV_QueueViewportCommand(&renderer);
}

int KIV_FitLogicalSize(KIV_Renderer* renderer, bool flush) {
  const View& current = renderer->view;
  // Having no logical size is a success, and leaving here also keeps zeros out of the divisions in
  // fitInto().
  if (current.logical_w == 0 || current.logical_h == 0) return 0;
  int w = 0;
  int h = 0;
  if (outputSize(*renderer, &w, &h) < 0) return kiv::failed();
  const Fit fit = fitInto(w, h, current.logical_w, current.logical_h, renderer->integer_scale);
  changeView(renderer, [&](View& view) {
    view.viewport = fit.viewport;
    view.scale = {fit.scale, fit.scale};
  });
  // The view holds even if this fails: the next draw queues it again.
  const int queued = KIV_QueueViewportCommand(renderer);
  if (flush) finishCall(renderer, queued);
  return 0;
}

// Returns copies of all three, taken under one lock, so they belong together. While a texture is
// the target, the window's view is the saved one.
WindowView KIV_GetWindowViewState(KIV_Renderer* renderer) {
  const ScopedLock lock(renderer->target_mutex);
  return {renderer->target ? renderer->saved_window_view : renderer->view, renderer->dpi_scale,
          renderer->window_output};
}

int KIV_GetRendererOutputSize(KIV_Renderer* renderer, int* w, int* h) {
  // Measured into a local, so the caller may pass null for either side, and on failure finds both
  // unchanged.
  KIV_Point size{};
  if (!enter(renderer) || outputSize(*renderer, &size.x, &size.y) < 0) return kiv::failed();
  storeIfWanted(w, size.x);
  storeIfWanted(h, size.y);
  return 0;
}

int KIV_RenderSetViewport(KIV_Renderer* renderer, const KIV_Rect* rect) {
  if (!enter(renderer)) return kiv::failed();
  if (!rect) return finishCall(renderer, queueWholeViewport(renderer));
  return finishCall(renderer, queueViewport(renderer, toOutput(*rect, renderer->view.scale)));
}

void KIV_RenderGetViewport(KIV_Renderer* renderer, KIV_Rect* rect) {
  if (enter(renderer)) storeIfWanted(rect, toLogical(renderer->view.viewport, renderer->view.scale));
}

int KIV_RenderSetClipRect(KIV_Renderer* renderer, const KIV_Rect* rect) {
  if (!enter(renderer)) return kiv::failed();
  changeView(renderer, [&](View& view) {
    // A width or height of 0 still clips, with an empty rectangle. Null or a negative size turns
    // clipping off.
    view.clip_enabled = rect && rect->w >= 0 && rect->h >= 0;
    view.clip = view.clip_enabled ? toOutput(*rect, view.scale) : ExactRect{};
  });
  return finishCall(renderer, KIV_QueueClipRectCommand(renderer));
}

void KIV_RenderGetClipRect(KIV_Renderer* renderer, KIV_Rect* rect) {
  if (enter(renderer)) storeIfWanted(rect, toLogical(renderer->view.clip, renderer->view.scale));
}

KIV_Bool KIV_RenderIsClipEnabled(KIV_Renderer* renderer) { return enter(renderer) && renderer->view.clip_enabled; }

int KIV_RenderSetScale(KIV_Renderer* renderer, float scale_x, float scale_y) {
  if (!enter(renderer)) return kiv::failed();
  // Viewport and clip rectangle stay where they are in the output, so their getters answer
  // differently afterwards: a viewport 100 wide set at scale 1 reads as 50 at scale 2.
  changeView(renderer, [&](View& view) { view.scale = {scale_x, scale_y}; });
  return 0;
}

void KIV_RenderGetScale(KIV_Renderer* renderer, float* scale_x, float* scale_y) {
  if (!enter(renderer)) return;
  storeIfWanted(scale_x, renderer->view.scale.x);
  storeIfWanted(scale_y, renderer->view.scale.y);
}

int KIV_RenderSetLogicalSize(KIV_Renderer* renderer, int w, int h) {
  if (!enter(renderer)) return kiv::failed();
  // One zero is enough to end the logical size. Both sides are then stored as 0, the scale returns
  // to 1 and the viewport to the whole output, and the final fit has nothing to do.
  const bool ends = w == 0 || h == 0;
  changeView(renderer, [&](View& view) {
    view.logical_w = ends ? 0 : w;
    view.logical_h = ends ? 0 : h;
    if (ends) view.scale = {1, 1};
  });
  if (ends) finishCall(renderer, queueWholeViewport(renderer));
  return KIV_FitLogicalSize(renderer, true);
}

void KIV_RenderGetLogicalSize(KIV_Renderer* renderer, int* w, int* h) {
  if (!enter(renderer)) return;
  storeIfWanted(w, renderer->view.logical_w);
  storeIfWanted(h, renderer->view.logical_h);
}

int KIV_RenderSetIntegerScale(KIV_Renderer* renderer, KIV_Bool enable) {
  if (!enter(renderer)) return kiv::failed();
  renderer->integer_scale = enable;
  // Fits again at once if there is a logical size; otherwise the choice waits for one.
  return KIV_FitLogicalSize(renderer, true);
}

KIV_Bool KIV_RenderGetIntegerScale(KIV_Renderer* renderer) { return enter(renderer) && renderer->integer_scale; }

void KIV_RenderWindowToLogical(KIV_Renderer* renderer, int window_x, int window_y, float* logical_x, float* logical_y) {
  if (!enter(renderer)) return;
  const View& view = renderer->view;
  // From window units to output pixels, then to the viewport's origin, then to logical units. With
  // a ratio of 0.5, a viewport at 240 and a scale of 2.25, window x 345 becomes 690, 450 and
  // finally 200.
  storeIfWanted(logical_x, static_cast<float>((window_x / renderer->dpi_scale.x - view.viewport.x) / view.scale.x));
  storeIfWanted(logical_y, static_cast<float>((window_y / renderer->dpi_scale.y - view.viewport.y) / view.scale.y));
}

void KIV_RenderLogicalToWindow(KIV_Renderer* renderer, float logical_x, float logical_y, int* window_x, int* window_y) {
  if (!enter(renderer)) return;
  const View& view = renderer->view;
  // The same steps backwards: 200 becomes 450, 690 and 345. Results beyond the range of an int are
  // held at its limits.
  storeIfWanted(window_x, saturate<int>(renderer->dpi_scale.x * (view.viewport.x + view.scale.x * logical_x)));
  storeIfWanted(window_y, saturate<int>(renderer->dpi_scale.y * (view.viewport.y + view.scale.y * logical_y)));
}
