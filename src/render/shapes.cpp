// The drawing calls that use the draw colour: clear, points, lines, outlines and fills.
#include <algorithm>
#include <type_traits>

#include "base/support/out_parameter.h"
#include "render/blend_mode.h"
#include "render/drawing.h"
#include "render/renderer.h"
#include "render/scratch.h"

using namespace kiv::render;
using kiv::storeIfWanted;

namespace {

using Points = std::span<const KIV_FPoint>;
using Rects = std::span<const KIV_FRect>;

// Hands `queue` the items as `convert` makes them.
template <class Item, class Convert, class QueueItems>
int queueConverted(KIV_Renderer* renderer, std::span<const Item> items, Convert convert, QueueItems queue) {
  // The item type comes from an unevaluated call, so an empty span is never read. The array ends
  // with this function, so `queue` must be done with the items when it returns.
  Scratch<decltype(convert(items[0]))> converted(items.size());
  // Scratch sets no error text of its own.
  if (!converted) return kiv::outOfMemory();
  std::transform(items.begin(), items.end(), converted.data(), convert);
  return queue(renderer, converted.all());
}

// What all calls on an array have in common. `queue` gets at least `fewest` items, as floats.
template <class Item, class QueueItems>
int drawArray(KIV_Renderer* renderer, const Item* array, int count, int fewest, const char* name, QueueItems queue) {
  // The order of the checks decides the answer. A null array is an error even with a count of 0,
  // while too few items or a hidden window count as success with nothing drawn. A negative count
  // stops here too, before the span would turn it into a huge size.
  if (!enter(renderer)) return kiv::failed();
  if (!array) return kiv::invalidParameter(name);
  if (count < fewest || renderer->hidden) return 0;
  const std::span<const Item> items(array, count);
  // Items that are floats already go on without a copy; integer items pass through a temporary
  // array.
  if constexpr (std::is_same_v<Item, decltype(toFloat(*array))>) {
    return finishCall(renderer, queue(renderer, items));
  } else {
    const auto convert = [](const Item& item) { return toFloat(item); };
    return finishCall(renderer, queueConverted(renderer, items, convert, queue));
  }
}

// Only a scaled view costs a copy of the rectangles.
int queueFills(KIV_Renderer* renderer, Rects rects) {
  const View& view = renderer->view;
  if (!view.isScaled()) return KIV_QueueFillRectsCommand(renderer, rects);
  const auto scale = [&](const KIV_FRect& rect) { return view.scaled(rect); };
  return queueConverted(renderer, rects, scale, KIV_QueueFillRectsCommand);
}

// The far corners are the last pixels inside, hence the -1: a rectangle at 10, 20 of size 5 by 3
// runs from 10, 20 to 14, 22. The first corner is repeated to close the outline. If one outline
// fails, those before it stay in the queue.
int queueOutlines(KIV_Renderer* renderer, Rects rects) {
  for (const KIV_FRect& rect : rects) {
    const Quad corners = quadBetween({rect.x, rect.y}, {rect.x + rect.w - 1, rect.y + rect.h - 1});
    const KIV_FPoint outline[] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    if (queuePolyline(renderer, outline) < 0) return kiv::failed();
  }
  return 0;
}

// Null is the whole viewport.
template <class Rect>
int drawOneRect(KIV_Renderer* renderer, const Rect* rect, int (*queue)(KIV_Renderer*, Rects)) {
  // A null rectangle is a valid request here, unlike a null array in drawArray(). The span points
  // at the local `area`, which lives until the queueing and any flush are over.
  if (!enter(renderer)) return kiv::failed();
  if (renderer->hidden) return 0;
  const KIV_FRect area = rect ? toFloat(*rect) : renderer->view.logicalBounds();
  return finishCall(renderer, queue(renderer, {&area, 1}));
}

}  // namespace

// Each point becomes a rectangle of one logical unit, which the view then scales, so that points
// grow with the scale instead of staying one pixel wide.
int KIV_QueuePointsAsRects(KIV_Renderer* renderer, Points points) {
  const auto cover = [&](KIV_FPoint point) { return renderer->view.scaled({point.x, point.y, 1, 1}); };
  return queueConverted(renderer, points, cover, KIV_QueueFillRectsCommand);
}

// Without scaling a logical point is one pixel, and the driver's cheaper point command will do.
int kiv::render::queuePoints(KIV_Renderer* renderer, Points points) {
  if (renderer->view.isScaled()) return KIV_QueuePointsAsRects(renderer, points);
  return KIV_QueueDrawPointsCommand(renderer, points);
}

// Only stores the colour for later calls: nothing is queued, so there is nothing to finish or
// flush.
int KIV_SetRenderDrawColor(KIV_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!enter(renderer)) return kiv::failed();
  renderer->draw_color = {r, g, b, a};
  return 0;
}

// Each of the four pointers may be null when that channel is not wanted.
int KIV_GetRenderDrawColor(KIV_Renderer* renderer, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) {
  if (!enter(renderer)) return kiv::failed();
  storeIfWanted(r, renderer->draw_color.r);
  storeIfWanted(g, renderer->draw_color.g);
  storeIfWanted(b, renderer->draw_color.b);
  storeIfWanted(a, renderer->draw_color.a);
  return 0;
}

// An unsupported mode is refused before the store, so the previous one stays in force.
int KIV_SetRenderDrawBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode) {
  if (!enter(renderer)) return kiv::failed();
  if (!supportsBlendMode(renderer, mode)) return kiv::unsupported();
  renderer->draw_blend_mode = mode;
  return 0;
}

int KIV_GetRenderDrawBlendMode(KIV_Renderer* renderer, KIV_BlendMode* mode) {
  if (!enter(renderer)) return kiv::failed();
  storeIfWanted(mode, renderer->draw_blend_mode);
  return 0;
}

// The command is appended directly and not through KIV_PrepareDrawCommand(), so no viewport or
// clip commands are put before it. There is also no check for a hidden window, unlike in the other
// drawing calls.
int KIV_RenderClear(KIV_Renderer* renderer) {
  if (!enter(renderer)) return kiv::failed();
  KIV_RenderCommand* command = KIV_NewRenderCommand(renderer);
  if (!command) return kiv::failed();
  command->kind = KIV_RenderCommandKind::kClear;
  command->color = {0, renderer->draw_color};
  // The command is already queued, so 0 stands for that success and finishCall() only decides
  // whether to flush.
  return finishCall(renderer, 0);
}

// The single calls pass a local array of one to the array calls, which do all the checking.
int KIV_RenderDrawPoint(KIV_Renderer* renderer, int x, int y) {
  const KIV_Point point = {x, y};
  return KIV_RenderDrawPoints(renderer, &point, 1);
}

int KIV_RenderDrawPointF(KIV_Renderer* renderer, float x, float y) {
  const KIV_FPoint point = {x, y};
  return KIV_RenderDrawPointsF(renderer, &point, 1);
}

// The text names the argument in the error for a null array.
int KIV_RenderDrawPoints(KIV_Renderer* renderer, const KIV_Point* points, int count) {
  return drawArray(renderer, points, count, 1, "KIV_RenderDrawPoints(): points", queuePoints);
}

int KIV_RenderDrawPointsF(KIV_Renderer* renderer, const KIV_FPoint* points, int count) {
  return drawArray(renderer, points, count, 1, "KIV_RenderDrawPointsF(): points", queuePoints);
}

int KIV_RenderDrawLine(KIV_Renderer* renderer, int x1, int y1, int x2, int y2) {
  const KIV_Point ends[] = {{x1, y1}, {x2, y2}};
  return KIV_RenderDrawLines(renderer, ends, 2);
}

int KIV_RenderDrawLineF(KIV_Renderer* renderer, float x1, float y1, float x2, float y2) {
  const KIV_FPoint ends[] = {{x1, y1}, {x2, y2}};
  return KIV_RenderDrawLinesF(renderer, ends, 2);
}

// A line needs two points, so a count of 1 succeeds and draws nothing. The points form one
// connected line, not separate pairs.
int KIV_RenderDrawLines(KIV_Renderer* renderer, const KIV_Point* points, int count) {
  return drawArray(renderer, points, count, 2, "KIV_RenderDrawLines(): points", queuePolyline);
}

int KIV_RenderDrawLinesF(KIV_Renderer* renderer, const KIV_FPoint* points, int count) {
  return drawArray(renderer, points, count, 2, "KIV_RenderDrawLinesF(): points", queuePolyline);
}

// Null outlines the whole viewport, in logical coordinates.
int KIV_RenderDrawRect(KIV_Renderer* renderer, const KIV_Rect* rect) {
  return drawOneRect(renderer, rect, queueOutlines);
}

int KIV_RenderDrawRectF(KIV_Renderer* renderer, const KIV_FRect* rect) {
  return drawOneRect(renderer, rect, queueOutlines);
}

// The outlines are queued one by one but finished together, so that without batching there is one
// flush for the whole array.
int KIV_RenderDrawRects(KIV_Renderer* renderer, const KIV_Rect* rects, int count) {
  return drawArray(renderer, rects, count, 1, "KIV_RenderDrawRects(): rects", queueOutlines);
}

int KIV_RenderDrawRectsF(KIV_Renderer* renderer, const KIV_FRect* rects, int count) {
  return drawArray(renderer, rects, count, 1, "KIV_RenderDrawRectsF(): rects", queueOutlines);
}

// Null fills the whole viewport.
int KIV_RenderFillRect(KIV_Renderer* renderer, const KIV_Rect* rect) { return drawOneRect(renderer, rect, queueFills); }

int KIV_RenderFillRectF(KIV_Renderer* renderer, const KIV_FRect* rect) {
  return drawOneRect(renderer, rect, queueFills);
}

// All rectangles of a call reach the queue together, where the outlines are queued one at a time.
int KIV_RenderFillRects(KIV_Renderer* renderer, const KIV_Rect* rects, int count) {
  return drawArray(renderer, rects, count, 1, "KIV_RenderFillRects(): rects", queueFills);
}

// The caller's array is used as it is, unless the view is scaled.
int KIV_RenderFillRectsF(KIV_Renderer* renderer, const KIV_FRect* rects, int count) {
  return drawArray(renderer, rects, count, 1, "KIV_RenderFillRectsF(): rects", queueFills);
}
