// The command queue and its vertex pool. Drawing calls fill them, and a flush hands both to the driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/support/checked.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"
#include "base/support/owned.h"
#include "render/command.h"
#include "render/driver.h"
#include "render/view.h"

namespace kiv::render {

// Records and pool keep their greatest size, so that a frame like the last allocates nothing.
struct Queue {
  struct Clip {
    bool enabled;
    ExactRect rect;

    friend bool operator==(const Clip&, const Clip&) = default;
  };

  Queue() = default;
  Queue(const Queue&) = delete;
  ~Queue();

  // Empties the queue, without running it.
  void recycle();

  // KIV_ReserveRenderVertices() on this queue. Defined here, so that a driver queueing a sprite need not call out.
  void* reserve(size_t bytes, size_t alignment, size_t* offset) {
    const auto needed = checkedAdd(vertex_bytes_used, bytes, alignment);
    if (!needed || ((!vertices || *needed > vertex_bytes_allocated) && !grow(*needed))) return outOfMemory();
    const size_t slack = alignment ? alignment - 1 : 0;
    const size_t start = (vertex_bytes_used + slack) & ~slack;
    vertex_bytes_used = start + bytes;
    storeIfWanted(offset, start);
    return vertices.get() + start;
  }

  KIV_RenderCommand* head = nullptr;
  KIV_RenderCommand* tail = nullptr;
  KIV_RenderCommand* spare = nullptr;
  uint32_t generation = 1;  // Counts batches; a texture that carries this value is drawn by a queued command.
  bool running = false;

  // The state that the queued commands leave behind; empty where they have not set it.
  std::optional<uint32_t> color;
  std::optional<ExactRect> viewport;
  std::optional<Clip> clip;

  Buffer<uint8_t> vertices;
  size_t vertex_bytes_used = 0;
  size_t vertex_bytes_allocated = 0;

 private:
  [[nodiscard]] bool grow(size_t needed);
};

}  // namespace kiv::render

// All of these give null or a negative value, with the error text set, on failure.

// Appends a record whose contents are the caller's to set.
KIV_RenderCommand* KIV_NewRenderCommand(KIV_Renderer* renderer);

// These queue nothing when the state is what the queue already carries.
int KIV_QueueViewportCommand(KIV_Renderer* renderer);
int KIV_QueueClipRectCommand(KIV_Renderer* renderer);

// Appends a draw command, after the state commands that it needs.
KIV_RenderCommand* KIV_PrepareDrawCommand(KIV_Renderer* renderer, KIV_RenderCommandKind kind, KIV_Texture* texture);

int KIV_QueueDrawPointsCommand(KIV_Renderer* renderer, std::span<const KIV_FPoint> points);
int KIV_QueueDrawLinesCommand(KIV_Renderer* renderer, std::span<const KIV_FPoint> points);
int KIV_QueueFillRectsCommand(KIV_Renderer* renderer, std::span<const KIV_FRect> rects);
int KIV_QueueCopyCommand(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& source,
                         const KIV_FRect& destination);
int KIV_QueueCopyExCommand(KIV_Renderer* renderer, KIV_Texture* texture, const kiv::render::RotatedCopy& copy);
int KIV_QueueGeometryCommand(KIV_Renderer* renderer, KIV_Texture* texture, const kiv::render::Geometry& geometry);

// Room in the vertex pool, good until the next reservation. `alignment` is 0 or a power of two; `offset` may be null.
void* KIV_ReserveRenderVertices(KIV_Renderer* renderer, size_t bytes, size_t alignment, size_t* offset);

int KIV_FlushRenderQueue(KIV_Renderer* renderer);

namespace kiv::render {

// Reserves `count` records and enters their offset and count in a draw command. Records of one alignment that are
// reserved one after another lie without gaps.
template <class Record>
Record* reserveVertices(Queue& queue, KIV_RenderCommand* command, size_t count) {
  if (count > SIZE_MAX / sizeof(Record)) return outOfMemory();
  command->draw.count = count;
  return static_cast<Record*>(queue.reserve(count * sizeof(Record), alignof(Record), &command->draw.first));
}

}  // namespace kiv::render
