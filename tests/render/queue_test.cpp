/*
 * Checks the queue that drawing calls fill and a flush runs: which commands enter it, what
 * failures leave in it, and how its vertex pool grows. The tests look straight into the renderer's
 * queue, and some replace driver operations or switch batching by hand. Pictures drawn with and
 * without batching are then compared, and allocations are counted or made to fail.
 */
#include <random>

#include "canvas.h"

namespace kiv::test {
namespace {

using enum KIV_RenderCommandKind;
using testing::ElementsAre;

TEST(Queue, StateIsQueuedOncePerBatchAndWhenItChanges) {
  const Canvas canvas(4, 4);
  canvas.renderer->batching = true;
  const KIV_Vertex triangle[3] = {};
  // The second round expects the full list again: a flush ends the batch, and the next one may not
  // rely on state that was queued before.
  for (int batch = 0; batch < 2; ++batch) {
    KIV_SetRenderDrawColor(canvas, 1, 2, 3, 4);
    KIV_RenderDrawPoint(canvas, 0, 0);
    // Sets what is already in force, and so may add no command.
    KIV_RenderSetViewport(canvas, nullptr);
    KIV_RenderSetClipRect(canvas, nullptr);
    KIV_RenderFillRect(canvas, nullptr);
    // Geometry takes its colours from the vertices, so the new colour is queued after it, when the
    // line needs it.
    KIV_SetRenderDrawColor(canvas, 1, 2, 3, 5);
    KIV_RenderGeometry(canvas, nullptr, triangle, 3, nullptr, 0);
    KIV_RenderDrawLine(canvas, 0, 0, 1, 1);
    EXPECT_THAT(canvas.queued(), ElementsAre(kSetDrawColor, kSetViewport, kSetClipRect, kDrawPoints, kFillRects,
                                             kGeometry, kSetDrawColor, kDrawLines));
    const uint32_t generation = canvas.renderer->queue.generation;
    EXPECT_EQ(KIV_RenderFlush(canvas), 0);
    EXPECT_EQ(KIV_RenderFlush(canvas), 0);
    // The second flush finds an empty queue and must not count as a batch.
    EXPECT_EQ(canvas.renderer->queue.generation, generation + 1);
  }
  EXPECT_FAILS(KIV_RenderFlush(nullptr), -1, invalid("renderer"));
}

TEST(Queue, DriverFailuresReachTheCaller) {
  const Canvas canvas(1, 1);
  canvas.renderer->ops.QueueDrawPoints = [](auto...) -> int { return fail("no points"); };
  EXPECT_FAILS(KIV_RenderDrawPoint(canvas, 0, 0), -1, "no points");
  // The state went in before the driver refused the points. The command of the failed draw stays
  // in its place as kNoOp.
  EXPECT_THAT(canvas.queued(), ElementsAre(kSetDrawColor, kSetViewport, kSetClipRect, kNoOp));
  canvas.renderer->ops.RunCommandQueue = [](auto...) -> int { return fail("no run"); };
  EXPECT_FAILS(KIV_RenderClear(canvas), -1, "no run");
  // A failed run empties the queue as well, so its commands do not come back with the next draw.
  EXPECT_TRUE(canvas.queued().empty());
}

TEST(Queue, ThePoolAlignsDoublesAndCannotOverflow) {
  const Canvas canvas(1, 1);
  const render::Queue& queue = canvas.renderer->queue;
  size_t offset = 0;
  *static_cast<char*>(KIV_ReserveRenderVertices(canvas, 13, 0, nullptr)) = 'k';
  // 13 bytes are taken, and the next multiple of 8 is 16. The one byte then ends at 17, where the
  // unaligned request below begins.
  KIV_ReserveRenderVertices(canvas, 1, 8, &offset);
  EXPECT_EQ(offset, 16u);
  EXPECT_EQ(queue.vertex_bytes_allocated, 2048u);
  KIV_ReserveRenderVertices(canvas, 5000, 0, &offset);
  EXPECT_EQ(offset, 17u);
  // 17 + 5000 = 5017 bytes are more than 4096, so the capacity goes from 2048 to 8192.
  EXPECT_EQ(queue.vertex_bytes_allocated, 8192u);
  // SIZE_MAX wraps as soon as the bytes in use are added. The other sum does not wrap, but it lies
  // above the highest power of two, which a doubling capacity cannot pass.
  for (const size_t bytes : {SIZE_MAX, SIZE_MAX / 2 + 1}) {
    EXPECT_FAILS(KIV_ReserveRenderVertices(canvas, bytes, 4, nullptr), nullptr, kOutOfMemory);
  }
  EXPECT_EQ(queue.vertices[0], 'k');
}

// Random drawing, interleaved with every change that could overtake it.
Pixels randomScene(unsigned seed, bool batching) {
  // Both runs of a seed have to draw the same numbers, so no call of random() may depend on
  // batching.
  std::mt19937 random(seed);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  const Canvas canvas(16, 16);
  canvas.renderer->batching = batching;
  canvas.renderer->line_method = static_cast<KIV_LineMethod>(seed % 3);
  KIV_Texture* textures[] = {canvas.texture(4, numbered(16), KIV_TEXTUREACCESS_TARGET),
                             canvas.texture(4, numbered(16), KIV_TEXTUREACCESS_STREAMING),
                             KIV_CreateTexture(canvas, KIV_PIXELFORMAT_RGB24, KIV_TEXTUREACCESS_STREAMING, 4, 4)};
  for (int step = 0; step < 80; ++step) {
    // From -2 to 9, with sides of 1 to 12, so areas stick out of the 16 by 16 canvas on every
    // side. Braces fix the order of the four calls.
    const KIV_Rect area = {below(12) - 2, below(12) - 2, 1 + below(12), 1 + below(12)};
    KIV_Texture* texture = textures[below(3)];
    // A texture must not be copied into itself while it is the target.
    const bool can_draw = texture != KIV_GetRenderTarget(canvas);
    Pixels noise(16);
    for (uint32_t& value : noise) value = random();
    KIV_SetRenderDrawColor(canvas, noise[0], noise[1], noise[2], noise[3]);
    KIV_SetRenderDrawBlendMode(canvas, below(3));
    KIV_Surface* locked = nullptr;
    switch (below(12)) {
      case 0: KIV_SetRenderTarget(canvas, below(2) ? textures[0] : nullptr); break;
      case 1: KIV_RenderSetViewport(canvas, below(2) ? &area : nullptr); break;
      case 2: KIV_RenderSetClipRect(canvas, below(2) ? &area : nullptr); break;
      // Rows of 16 bytes suit four pixels of four bytes. The RGB24 texture uses 12 of them.
      case 3: KIV_UpdateTexture(texture, nullptr, noise.data(), 16); break;
      case 4: KIV_SetTextureScaleMode(texture, below(2)); break;
      case 5: KIV_SetTextureColorMod(texture, noise[4], 255, 255); break;
      case 6: KIV_RenderFillRect(canvas, &area); break;
      case 7: KIV_RenderDrawLine(canvas, area.x, area.y, area.w, area.h); break;
      case 8:
        if (KIV_LockTextureToSurface(texture, nullptr, &locked) == 0) KIV_FillRect(locked, nullptr, noise[5]);
        KIV_UnlockTexture(texture);
        break;
      // 9, 10 and 11 end here, so a quarter of the steps are copies, turned by 30 degrees or not
      // at all.
      default:
        if (can_draw) KIV_RenderCopyEx(canvas, texture, nullptr, &area, 30 * below(2), nullptr, 0);
    }
  }
  KIV_SetRenderTarget(canvas, nullptr);
  // Brings the texture's content onto the canvas, so that what was drawn into it is compared too.
  KIV_RenderCopy(canvas, textures[0], nullptr, rect({0, 0, 4, 4}));
  // With batching the copy above may still be queued, and has to be run before its texture goes.
  KIV_DestroyTexture(textures[0]);
  return canvas.pixels();
}

TEST(Queue, BatchingNeverChangesThePicture) {
  for (unsigned seed = 0; seed < 60; ++seed) ASSERT_EQ(randomScene(seed, true), randomScene(seed, false)) << seed;
}

TEST(Queue, AWarmFrameAllocatesNothing) {
  const WindowCanvas canvas(32, 32);
  KIV_Texture* sprite = KIV_CreateTexture(canvas, 0, KIV_TEXTUREACCESS_STREAMING, 4, 4);
  KIV_SetTextureBlendMode(sprite, KIV_BLENDMODE_BLEND);
  const Pixels pixels = numbered(16);
  const KIV_Vertex triangle[] = {{{0, 0}}, {{9, 0}}, {{0, 9}, {1, 2, 3, 4}}};
  const auto frame = [&] {
    KIV_UpdateTexture(sprite, nullptr, pixels.data(), 16);
    KIV_RenderClear(canvas);
    for (int i = 0; i < 200; ++i) {
      KIV_RenderCopy(canvas, sprite, nullptr, rect({i % 32, i / 8, 4, 4}));
      KIV_RenderFillRect(canvas, rect({i, 0, 3, 3}));
      KIV_RenderDrawRect(canvas, rect({i, 0, 9, 9}));
    }
    KIV_RenderGeometry(canvas, sprite, triangle, 3, nullptr, 0);
    KIV_RenderPresent(canvas);
  };
  // The first frame may grow the pool and the list of commands. The second asks for exactly the
  // same and has to make do with them.
  frame();
  const AllocationCounter allocations;
  frame();
  EXPECT_EQ(allocations.count(), 0);
}

TEST(Queue, RunningOutOfMemoryAnywhereLeaksNothing) {
  const std::vector<KIV_Point> points(40, {3, 2});
  const Pixels pixels = numbered(64);
  EXPECT_GT(forEachFailingAllocation([&](const FailingAllocation&) {
              const SurfacePtr surface = makeSurface(8, 8, KIV_PIXELFORMAT_RGB888);
              // Declared after the surface that it draws into, so it is destroyed first.
              const Handle<KIV_Renderer, KIV_DestroyRenderer> owner(KIV_CreateSoftwareRenderer(surface.get()));
              KIV_Renderer* renderer = owner.get();
              // Results go unchecked here and below: after a failed creation the later calls get
              // null and have to cope with it.
              KIV_Texture* target = KIV_CreateTexture(renderer, KIV_PIXELFORMAT_NV12, KIV_TEXTUREACCESS_TARGET, 4, 4);
              KIV_Texture* staged =
                  KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ARGB4444, KIV_TEXTUREACCESS_STREAMING, 4, 4);
              KIV_UpdateTexture(target, nullptr, pixels.data(), 4);
              KIV_RenderSetLogicalSize(renderer, 4, 4);
              KIV_RenderDrawLines(renderer, points.data(), 40);
              KIV_RenderCopyEx(renderer, staged, nullptr, nullptr, 30, nullptr, 0);
              KIV_RenderCopy(renderer, target, nullptr, rect({-1, -1, 9, 9}));
              KIV_SetRenderTarget(renderer, target);
              // Nothing keeps this texture's pointer, so its release is left to the renderer.
              KIV_RenderCopy(renderer, KIV_CreateTextureFromSurface(renderer, surface.get()), nullptr, nullptr);
            }),
            20);
}

}  // namespace
}  // namespace kiv::test
