/*
 * Collects drawing as a linked list of commands plus one shared vertex buffer, and hands both to
 * the driver when flushed. Every draw passes through a common preparation step that first queues
 * the colour, viewport and clip if the batch lacks them, so the driver meets state before the
 * drawing that depends on it. The queue remembers the state last queued to avoid repeating it, and
 * forgets it when a batch ends. Spent commands go to a spare list and are reused by later batches.
 */
#include "render/queue.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/support/checked.h"
#include "render/drawing.h"
#include "render/renderer.h"
#include "render/scratch.h"
#include "render/texture.h"

using kiv::render::Geometry;
using kiv::render::Queue;
using kiv::render::Scratch;
using Kind = KIV_RenderCommandKind;

namespace {

constexpr size_t kFirstPoolSize = 2048;

// Takes the driver's verdict on a command that is already in the queue.
int settle(KIV_RenderCommand* command, int result) {
  // The command is already linked, and the list runs one way only, so it is neutralised in place
  // instead of removed.
  if (result < 0) command->kind = Kind::kNoOp;
  return result;
}

int queueDrawColor(KIV_Renderer* renderer, KIV_Color color) {
  const auto word = std::bit_cast<uint32_t>(color);
  // Colours are compared as one 32-bit word. At the start of a batch none is remembered, so the
  // first one is always queued.
  if (renderer->queue.color == word) return 0;
  KIV_RenderCommand* command = KIV_NewRenderCommand(renderer);
  if (!command) return kiv::failed();
  command->kind = Kind::kSetDrawColor;
  command->color = {0, color};
  const int result = settle(command, renderer->ops.QueueSetDrawColor(renderer, command));
  // Remembered only on success, so after a failure the next draw in this colour tries again.
  if (result >= 0) renderer->queue.color = word;
  return result;
}

// The arguments are passed on to the driver function after the renderer and the command. It runs
// at once, so data such as scratch arrays has to last only for this call.
template <class Operation, class... Arguments>
int queueDraw(KIV_Renderer* renderer, Kind kind, KIV_Texture* texture, Operation operation,
              const Arguments&... arguments) {
  KIV_RenderCommand* command = KIV_PrepareDrawCommand(renderer, kind, texture);
  if (!command) return kiv::failed();
  return settle(command, operation(renderer, command, arguments...));
}

// Stands in for a driver without rectangle filling: each rectangle becomes four corners and a run
// of indices, with the current draw colour.
int queueRectsAsGeometry(KIV_Renderer* renderer, std::span<const KIV_FRect> rects) {
  const auto index_count = kiv::checkedMultiply<int>(rects.size(), renderer->rect_index_order.size());
  if (!index_count) return kiv::outOfMemory();
  Scratch<KIV_FPoint> corners(4 * rects.size());
  Scratch<int32_t> indices(*index_count);
  if (!corners || !indices) return kiv::outOfMemory();

  int vertex_count = 0;
  int32_t* index = indices.data();
  for (const KIV_FRect& rect : rects) {
    // The indices are written before the corners are added, while vertex_count is still the
    // rectangle's first vertex. For the second rectangle it is 4, so corner 2 becomes index 6.
    for (const int32_t corner : renderer->rect_index_order) *index++ = vertex_count + corner;
    for (const KIV_FPoint& corner : kiv::render::cornersOf(rect)) corners[vertex_count++] = corner;
  }
  return KIV_QueueGeometryCommand(renderer, nullptr,
                                  {.positions = {corners.data()},
                                   .colors = {&renderer->draw_color, 0},
                                   .vertex_count = vertex_count,
                                   .indices = indices.data(),
                                   .index_count = *index_count});
}

}  // namespace

// Recycling first moves pending commands to the spare list, so one loop frees them all.
Queue::~Queue() {
  recycle();
  while (spare) kiv::destroy(std::exchange(spare, spare->next));
}

bool Queue::grow(size_t needed) {
  // Keeps std::bit_ceil within its domain, as the next power of two must fit size_t.
  if (needed > PTRDIFF_MAX) return false;
  // Powers of two keep reallocations rare: 100 bytes give 2048, and 3000 give 4096.
  const size_t size = std::max(kFirstPoolSize, std::bit_ceil(needed));
  // The block may move, so pointers obtained earlier do not survive growth, whereas offsets do. On
  // failure the recorded size stays as it was.
  if (!kiv::reallocate(vertices, size)) return false;
  vertex_bytes_allocated = size;
  return true;
}

void Queue::recycle() {
  // Puts the whole batch in front of the spare list in one step: the last command is linked to the
  // old spares, and the head becomes the first spare.
  if (tail) tail->next = std::exchange(spare, head);
  head = tail = nullptr;
  vertex_bytes_used = 0;
  color.reset();
  viewport.reset();
  clip.reset();
  // Textures stamped with the previous number no longer count as used by the current batch.
  ++generation;
}

// The command is linked at the tail before its kind is set, so the caller must fill it in, or turn
// it into a no-op, before the queue runs. The queue owns it.
KIV_RenderCommand* KIV_NewRenderCommand(KIV_Renderer* renderer) {
  Queue& queue = renderer->queue;
  KIV_RenderCommand* command = queue.spare ? queue.spare : kiv::make<KIV_RenderCommand>().release();
  if (!command) return kiv::outOfMemory();
  // Advances the spare list and also clears the link, so that the new tail ends the queue.
  queue.spare = std::exchange(command->next, nullptr);
  (queue.tail ? queue.tail->next : queue.head) = command;
  queue.tail = command;
  return command;
}

int KIV_QueueViewportCommand(KIV_Renderer* renderer) {
  Queue& queue = renderer->queue;
  // The exact viewport is compared and remembered, while the command carries the floored one.
  if (queue.viewport == renderer->view.viewport) return 0;
  queue.viewport.reset();  // Should this fail, the next draw tries again.
  KIV_RenderCommand* command = KIV_NewRenderCommand(renderer);
  if (!command) return kiv::failed();
  command->kind = Kind::kSetViewport;
  command->viewport = {0, renderer->view.viewport.floored()};
  const int result = settle(command, renderer->ops.QueueSetViewport(renderer, command));
  if (result >= 0) queue.viewport = renderer->view.viewport;
  return result;
}

int KIV_QueueClipRectCommand(KIV_Renderer* renderer) {
  Queue& queue = renderer->queue;
  const Queue::Clip clip = {renderer->view.clip_enabled, renderer->view.clip};
  if (queue.clip == clip) return 0;
  // Forgotten until a command holds the new clip, so that a failed allocation is made good by the
  // next draw.
  queue.clip.reset();
  KIV_RenderCommand* command = KIV_NewRenderCommand(renderer);
  if (!command) return kiv::failed();
  command->kind = Kind::kSetClipRect;
  command->clip = {clip.enabled, clip.rect.floored()};
  queue.clip = clip;
  return 0;
}

KIV_RenderCommand* KIV_PrepareDrawCommand(KIV_Renderer* renderer, Kind kind, KIV_Texture* texture) {
  const Queue& queue = renderer->queue;
  const KIV_Color color = texture ? texture->modulation : renderer->draw_color;
  // Geometry brings its own colours and needs no draw colour command.
  if (kind != Kind::kGeometry && queueDrawColor(renderer, color) != 0) return nullptr;
  // Once a batch has these two, the calls that change them queue them.
  if (!queue.viewport && KIV_QueueViewportCommand(renderer) != 0) return nullptr;
  if (!queue.clip && KIV_QueueClipRectCommand(renderer) != 0) return nullptr;

  // Allocated last, so the state commands above stand before it in the list.
  KIV_RenderCommand* command = KIV_NewRenderCommand(renderer);
  if (!command) return nullptr;
  command->kind = kind;
  command->draw = {0, 0, color, texture ? texture->blend_mode : renderer->draw_blend_mode, texture};
  // Marks the texture as used by the batch being built; recycle() advances the number once that
  // batch is done.
  if (texture) texture->generation = queue.generation;
  return command;
}

int KIV_QueueDrawPointsCommand(KIV_Renderer* renderer, std::span<const KIV_FPoint> points) {
  return queueDraw(renderer, Kind::kDrawPoints, nullptr, renderer->ops.QueueDrawPoints, points);
}

int KIV_QueueDrawLinesCommand(KIV_Renderer* renderer, std::span<const KIV_FPoint> points) {
  return queueDraw(renderer, Kind::kDrawLines, nullptr, renderer->ops.QueueDrawLines, points);
}

int KIV_QueueFillRectsCommand(KIV_Renderer* renderer, std::span<const KIV_FRect> rects) {
  if (!renderer->ops.QueueFillRects) return queueRectsAsGeometry(renderer, rects);
  return queueDraw(renderer, Kind::kFillRects, nullptr, renderer->ops.QueueFillRects, rects);
}

int KIV_QueueCopyCommand(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& source,
                         const KIV_FRect& destination) {
  return queueDraw(renderer, Kind::kCopy, texture, renderer->ops.QueueCopy, texture, source, destination);
}

int KIV_QueueCopyExCommand(KIV_Renderer* renderer, KIV_Texture* texture, const kiv::render::RotatedCopy& copy) {
  return queueDraw(renderer, Kind::kCopyEx, texture, renderer->ops.QueueCopyEx, texture, copy);
}

int KIV_QueueGeometryCommand(KIV_Renderer* renderer, KIV_Texture* texture, const Geometry& geometry) {
  return queueDraw(renderer, Kind::kGeometry, texture, renderer->ops.QueueGeometry, texture, geometry);
}

// `offset` receives the position in the shared buffer, which stays valid if the buffer is moved by
// a later reservation.
void* KIV_ReserveRenderVertices(KIV_Renderer* renderer, size_t bytes, size_t alignment, size_t* offset) {
  return renderer->queue.reserve(bytes, alignment, offset);
}

int KIV_FlushRenderQueue(KIV_Renderer* renderer) {
  Queue& queue = renderer->queue;
  // An empty queue is a success: the driver is not called and the generation does not advance.
  if (!queue.head) return 0;
  queue.running = true;
  const int result = renderer->ops.RunCommandQueue(renderer, queue.head, queue.vertices.get(), queue.vertex_bytes_used);
  queue.running = false;
  // Happens even if the driver failed, so a failed batch is dropped and not run again.
  queue.recycle();
  return result;
}

int KIV_RenderFlush(KIV_Renderer* renderer) {
  if (!kiv::render::enter(renderer)) return kiv::failed();
  return KIV_FlushRenderQueue(renderer);
}
