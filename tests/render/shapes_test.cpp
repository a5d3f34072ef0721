/*
 * Draws points, lines, rectangles and fills on small canvases and compares the result with a
 * picture. After canvas.count() a draw adds one to the pixels it covers, so a digit tells how
 * often a pixel was hit, and a 2 where 1 is expected means an overlap. Some tests set line_method
 * directly on the renderer, to reach the different ways of drawing a line. The last test feeds
 * infinite, huge and NaN coordinates to the calls and looks for writes outside the surface.
 */
#include <cmath>
#include <limits>

#include "canvas.h"

namespace kiv::test {
namespace {

constexpr KIV_LineMethod kMethods[] = {KIV_LineMethod::kPoints, KIV_LineMethod::kLines, KIV_LineMethod::kGeometry};

TEST(Shapes, EveryLineMethodCoversSharedPointsOnce) {
  // Corner points belong to two segments, and the last case repeats its first point at the end;
  // they must still be counted once.
  const struct {
    std::vector<KIV_Point> points;
    Art art;
  } cases[] = {
      {{{0, 0}, {3, 0}}, {"1111", "....", "...."}},
      {{{3, 2}, {0, 2}, {0, 0}}, {"1...", "1...", "1111"}},
      {{{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}}, {"1111", "1..1", "1111"}},
  };
  for (const KIV_LineMethod method : kMethods) {
    for (const auto& each : cases) {
      // Counts add up, so each case needs a fresh canvas.
      const Canvas canvas(4, 3);
      canvas.renderer->line_method = method;
      canvas.count();
      EXPECT_EQ(KIV_RenderDrawLines(canvas, each.points.data(), each.points.size()), 0);
      EXPECT_EQ(canvas.art(), each.art) << static_cast<int>(method);
    }
  }
}

TEST(Shapes, DiagonalsAsGeometryJoinTheirEndsWithoutOverlap) {
  for (const KIV_Point end : {KIV_Point{0, 0}, {6, 0}, {0, 6}, {6, 6}}) {
    const Canvas canvas(7, 7);
    canvas.renderer->line_method = KIV_LineMethod::kGeometry;
    canvas.count();
    KIV_RenderDrawLine(canvas, 3, 3, end.x, end.y);
    const Art art = canvas.art();
    // Walks from the centre (3, 3) to the corner: for the end (0, 6) and k = 2 it looks at row 5,
    // column 1.
    for (int k = 0; k <= 3; ++k) EXPECT_EQ(art[3 + k * (end.y - 3) / 3][3 + k * (end.x - 3) / 3], '1');
    // Pixels beside the diagonal may be covered too, but none may be covered twice.
    EXPECT_THAT(art, testing::Each(testing::MatchesRegex("[.1]*")));
  }
}

TEST(Shapes, ThePointsMethodWalksDiagonalsAndDrawsADot) {
  const Canvas canvas(5, 3);
  canvas.renderer->line_method = KIV_LineMethod::kPoints;
  canvas.count();
  // The ends round to the nearest pixel, x = 0 and x = 3, so the walk takes four points: columns 0
  // and 1 in row 0, then 2 and 3 in row 1.
  KIV_RenderDrawLineF(canvas, 0.4f, 0, 2.6f, 1);
  // A rectangle of one pixel must come out as a single dot, not as several sides counted on top of
  // each other.
  KIV_RenderDrawRect(canvas, rect({4, 2, 1, 1}));
  EXPECT_EQ(canvas.art(), (Art{"11...", "..11.", "....1"}));
}

TEST(Shapes, ADiagonalReachesTheCornerAtAScaleBelowOne) {
  const Canvas canvas(3, 3);
  KIV_SetRenderDrawColor(canvas, 0, 0, 1, 255);
  KIV_RenderSetScale(canvas, 0.25f, 0.25f);
  // Scaled by 0.25 the end falls near pixel 25, far outside the canvas, so the visible part must
  // run right through the last corner.
  KIV_RenderDrawLine(canvas, 0, 0, 100, 100);
  EXPECT_EQ(canvas.art(), (Art{"1..", ".1.", "..1"}));
}

TEST(Shapes, ScaleViewportAndClipApply) {
  const Canvas canvas(8, 5);
  canvas.count();
  KIV_RenderSetViewport(canvas, rect({1, 1, 6, 4}));
  KIV_RenderSetScale(canvas, 2, 1);
  KIV_RenderDrawRect(canvas, nullptr);
  KIV_RenderDrawPoint(canvas, 1, 1);
  // The clip rectangle is scaled and counted from the viewport: it starts at x = 1 + 2 * 2 = 5 and
  // y = 1 + 2 = 3, and the edge of the viewport cuts off the rest.
  KIV_RenderSetClipRect(canvas, rect({2, 2, 9, 9}));
  KIV_RenderFillRect(canvas, nullptr);
  // The point at (1, 1) is two pixels wide at this scale and closes the gap in row 2 that the
  // outline left. The clipped fill then raises four outline pixels to 2.
  EXPECT_EQ(canvas.art(), (Art{"........", ".111111.", ".111111.", ".11..22.", ".111122."}));

  canvas.renderer->batching = true;
  KIV_RenderFillRect(canvas, nullptr);
  // Clearing ignores viewport and clip and stores 1 instead of adding it, so it wipes out the fill
  // queued before it. The fill queued after it adds up to 2 inside the clip, which holds only if
  // the queue keeps its order.
  KIV_RenderClear(canvas);
  KIV_RenderFillRect(canvas, nullptr);
  EXPECT_EQ(canvas.art(), (Art{"11111111", "11111111", "11111111", "11111221", "11111221"}));
}

TEST(Shapes, FillsNeverShrinkBelowAPixel) {
  const Canvas canvas(4, 1);
  canvas.count();
  // A width of 0.4, a width of -3 and a height of 0 all end up as one pixel, at the x and y of the
  // rectangle.
  const KIV_FRect rects[] = {{0, 0, 0.4f, 1}, {2, 0, -3, 0}};
  KIV_RenderFillRectsF(canvas, rects, 2);
  EXPECT_EQ(canvas.art(), Art{"1.1."});
}

TEST(Shapes, ArgumentsAreChecked) {
  const Canvas canvas(1, 1);
  const KIV_Point point{};
  EXPECT_FAILS(KIV_RenderDrawPoints(canvas, nullptr, 1), -1, invalid("KIV_RenderDrawPoints(): points"));
  // Null is refused even with a count of zero.
  EXPECT_FAILS(KIV_RenderDrawLinesF(canvas, nullptr, 0), -1, invalid("KIV_RenderDrawLinesF(): points"));
  EXPECT_FAILS(KIV_RenderFillRects(canvas, nullptr, 1), -1, invalid("KIV_RenderFillRects(): rects"));
  // A mode that KIV_ComposeCustomBlendMode can build may still be one that this renderer cannot
  // draw with.
  EXPECT_FAILS(KIV_SetRenderDrawBlendMode(canvas, 0x06510651), -1, kUnsupported);
  canvas.count();
  // Counts too small to draw anything, -1 points or a line of one point, are successes that leave
  // the canvas empty.
  EXPECT_EQ(KIV_RenderDrawPoints(canvas, &point, -1), 0);
  EXPECT_EQ(KIV_RenderDrawLines(canvas, &point, 1), 0);
  EXPECT_EQ(canvas.art(), Art{"."});
}

TEST(Shapes, TheGeometryMethodReportsWhatItCannotHold) {
  const Canvas canvas(1, 1);
  canvas.renderer->line_method = KIV_LineMethod::kGeometry;
  const std::vector<KIV_FPoint> points(20);
  // The vector holds 20 points, so a count this large must be refused before the points are read.
  EXPECT_FAILS(KIV_RenderDrawLinesF(canvas, points.data(), INT32_MAX / 10), -1, kOutOfMemory);
  // Armed after the vector has its memory, so the allocation that fails is one made by the draw.
  const FailingAllocation failing(1);
  EXPECT_FAILS(KIV_RenderDrawLinesF(canvas, points.data(), 20), -1, kOutOfMemory);
}

TEST(Shapes, ASurfaceHeldAsRunsIsDrawnOnAndRead) {
  const Canvas canvas(3, 1, KIV_PIXELFORMAT_RGB888);
  KIV_SetColorKey(canvas.surface.get(), KIV_TRUE, 0);
  KIV_SetSurfaceRLE(canvas.surface.get(), 1);
  // The blit is what turns the pixels into runs, as the assertion below confirms; its target is
  // thrown away.
  KIV_UpperBlit(canvas.surface.get(), nullptr, makeSurface(3, 1, KIV_PIXELFORMAT_RGB888).get(), nullptr);
  ASSERT_TRUE(canvas.surface->flags & KIV_SURFACE_RLE);

  canvas.count();
  KIV_RenderClear(canvas);
  KIV_RenderDrawPoint(canvas, 0, 0);
  KIV_RenderFillRect(canvas, rect({0, 0, 2, 1}));
  Pixels read(3);
  EXPECT_EQ(KIV_RenderReadPixels(canvas, nullptr, 0, read.data(), 12), 0);
  // The clear stores 1, the point adds one to the first pixel and the fill adds one to the first
  // two.
  EXPECT_EQ(read, (Pixels{3, 2, 1}));
}

TEST(Shapes, WildNumbersStayInsideTheSurface) {
  // Makes requests above 1 MiB fail, so that absurd sizes cannot use up the machine's memory.
  limitAllocationSize(size_t{1} << 20);
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kWild[] = {NAN, kInfinity, -kInfinity, 3e38f, -2147483648.0f, 2147483520.0f, 0, 3};
  const SurfacePtr frame = makeSurface(12, 12, KIV_PIXELFORMAT_ARGB8888);
  // Shares the memory and pitch of frame, so a write that strays up to four pixels past an edge
  // lands where the last check sees it. It also means that frame must outlive it.
  const SurfacePtr inner(
      KIV_CreateRGBSurfaceWithFormatFrom(pixelAt(*frame, 4, 4), 4, 4, 0, frame->pitch, KIV_PIXELFORMAT_ARGB8888));
  KIV_Renderer* renderer = KIV_CreateSoftwareRenderer(inner.get());
  KIV_Texture* texture = KIV_CreateTextureFromSurface(renderer, surfaceOf(2, numbered(4)).get());
  KIV_SetRenderDrawColor(renderer, 9, 9, 9, 200);

  int round = 0;
  for (const float a : kWild) {
    for (const float b : kWild) {
      for (const float scale : {1.0f, a}) {
        // The remainders by 3, 4 and 5 shift against each other, so line methods, blend modes and
        // viewports meet in changing combinations.
        renderer->line_method = kMethods[++round % 3];
        KIV_SetRenderDrawBlendMode(renderer, round % 4 / 2);
        KIV_RenderSetScale(renderer, scale, 1);
        KIV_RenderSetViewport(renderer, round % 5 ? nullptr : rect({1, -1, INT32_MAX, INT32_MAX}));
        const KIV_FRect area = {b, 1, a, 3};
        const KIV_FPoint center = {a, b};
        const KIV_Vertex vertices[] = {{{a, b}, {1, 2, 3, 4}, {1, 1}}, {{b, 2}}, {{1, a}}};
        KIV_RenderDrawPointF(renderer, a, b);
        KIV_RenderDrawLineF(renderer, a, 1, 2, b);
        KIV_RenderDrawRectF(renderer, &area);
        KIV_RenderFillRectF(renderer, &area);
        KIV_RenderCopyF(renderer, texture, nullptr, &area);
        KIV_RenderCopyExF(renderer, texture, nullptr, &area, 30, nullptr, 0);
        KIV_RenderCopyExF(renderer, texture, nullptr, nullptr, b, &center, KIV_FLIP_VERTICAL);
        KIV_RenderGeometry(renderer, nullptr, vertices, 3, nullptr, 0);
        KIV_RenderGeometry(renderer, texture, vertices, 3, nullptr, 0);
      }
    }
  }
  KIV_DestroyRenderer(renderer);
  // Proves that something was drawn; without it the check of the border could pass on an idle
  // renderer.
  EXPECT_NE(valuesOf(*inner), Pixels(16));
  // Blanks the inner area, so that whatever is still nonzero in the frame is a stray write.
  KIV_FillRect(frame.get(), rect({4, 4, 4, 4}), 0);
  EXPECT_EQ(valuesOf(*frame), Pixels(144));
}

}  // namespace
}  // namespace kiv::test
