/*
 * Draws textures on small canvases and compares the pixels with art, one character for each pixel
 * and a dot for an untouched one. Plain, scaled and rotated copies run through the driver's own
 * operations first, and then with those removed so that geometry must do the work. Each test
 * builds its own canvas, so no state passes between tests. A test that looks at the queue switches
 * batching on first, which holds commands back until a flush.
 */
#include <cmath>

#include "canvas.h"

namespace kiv::test {
namespace {

// The first destination loses its left column, so column 0 shows 2 over 4. The second source is
// cut to the one column inside the texture while its destination stays two wide, which stretches
// that column to 22 over 44. The third source lies wholly outside and draws nothing, yet succeeds.
TEST(Copy, CutsTheSourceButNotTheDestination) {
  const Canvas canvas(6, 2);
  KIV_Texture* texture = canvas.texture(2, numbered(4));
  EXPECT_EQ(KIV_RenderCopy(canvas, texture, nullptr, rect({-1, 0, 2, 2})), 0);
  EXPECT_EQ(KIV_RenderCopy(canvas, texture, rect({1, 0, 2, 2}), rect({2, 0, 2, 2})), 0);
  EXPECT_EQ(KIV_RenderCopy(canvas, texture, rect({2, 0, 2, 2}), nullptr), 0);
  EXPECT_EQ(canvas.art(), (Art{"2.22..", "4.44.."}));
}

TEST(Copy, QueuesOnlyADestinationThatSharesAnAreaWithTheView) {
  const Canvas canvas(4, 2);
  canvas.renderer->batching = true;
  KIV_Texture* texture = canvas.texture(1, {0xFF000001});
  // Touching an edge is not sharing an area: x = 4 in a view 4 wide is dropped, x = 3.5 is queued.
  const struct {
    KIV_FRect destination;
    bool queued;
  } cases[] = {
      {{3.5f, 1.5f, 1, 1}, true}, {{-0.5f, -0.5f, 1, 1}, true}, {{-1, -1, 6, 4}, true},  {{4, 0, 1, 1}, false},
      {{-1, 0, 1, 1}, false},     {{0, 2, 1, 1}, false},        {{0, -1, 1, 1}, false},  {{1, 0, 0, 1}, false},
      {{2, 0, -1, 1}, false},     {{0, 0, NAN, 1}, false},      {{NAN, 0, 1, 1}, false}, {{0, 0, INFINITY, 1}, true},
  };
  for (const auto& [destination, queued] : cases) {
    EXPECT_EQ(KIV_RenderCopyF(canvas, texture, nullptr, &destination), 0);
    EXPECT_EQ(!canvas.queued().empty(), queued) << destination.x << ' ' << destination.y << ' ' << destination.w;
    // Empties the queue, or the next case would see this one's command.
    EXPECT_EQ(KIV_RenderFlush(canvas), 0);
  }
}

TEST(Copy, AScaledSpriteKeepsItsShapeAndEffectsAsItLeaves) {
  const Canvas canvas(4, 1);
  KIV_Texture* texture = canvas.texture(2, {0xFF000003, 0xFF000009});
  KIV_SetTextureBlendMode(texture, KIV_BLENDMODE_ADD);
  // The factor 85/255 turns 3 and 9 into 1 and 3. Six pixels from x = -2 give three to a texel, so
  // the view gets 1333, and the second copy adds 1133.
  KIV_SetTextureColorMod(texture, 255, 255, 85);
  KIV_RenderCopy(canvas, texture, nullptr, rect({-2, 0, 6, 1}));
  KIV_RenderCopy(canvas, texture, nullptr, nullptr);
  EXPECT_EQ(canvas.art(), Art{"2466"});
}

TEST(Copy, RotatesAboutItsCentreInsideALetterbox) {
  const Canvas canvas(8, 4);
  KIV_RenderSetLogicalSize(canvas, 2, 2);
  EXPECT_EQ(KIV_RenderCopyEx(canvas, canvas.texture(2, numbered(4)), nullptr, nullptr, 90, nullptr, 0), 0);
  EXPECT_EQ(canvas.art(), (Art{"..3311..", "..3311..", "..4422..", "..4422.."}));
}

TEST(Copy, RotatedWithoutBlendingReplacesAlphaAndSparesTheCorners) {
  const Canvas canvas(12, 12);
  KIV_FillRect(canvas.surface.get(), nullptr, 0xFFFF0000);
  KIV_RenderCopyEx(canvas, canvas.texture(1, {0x400000FF}), nullptr, rect({2, 2, 8, 8}), 45, nullptr, 0);
  const uint32_t inside = valueAt(*canvas.surface, 6, 6);
  EXPECT_EQ(inside & 0xFFFFFF, 0xFFu);
  EXPECT_NEAR(inside >> 24, 0x40, 1);
  // The turned square spans about 0.3 to 11.7 both ways, so this pixel is inside its bounding box
  // but outside the square.
  EXPECT_EQ(valueAt(*canvas.surface, 1, 1), 0xFFFF0000);
}

TEST(Copy, RotatedModulatesOnceInEveryMode) {
  for (const KIV_BlendMode mode : {0, 1, 2, 4, 8}) {
    const Canvas canvas(4, 2, KIV_PIXELFORMAT_RGB888);
    KIV_FillRect(canvas.surface.get(), nullptr, 0x404040);
    KIV_Texture* texture = canvas.texture(2, Pixels(4, 0xFFC0C0C0));
    KIV_SetTextureBlendMode(texture, mode);
    KIV_SetTextureColorMod(texture, 255, 128, 0);
    KIV_RenderCopy(canvas, texture, nullptr, rect({0, 0, 2, 2}));
    KIV_RenderCopyEx(canvas, texture, nullptr, rect({2, 0, 2, 2}), 180, nullptr, 0);
    // Modulated once, green 0xC0 becomes about 0x60; a second time would halve it again.
    EXPECT_EQ(valueAt(*canvas.surface, 3, 0) & 0xFFFFFF, valueAt(*canvas.surface, 0, 0) & 0xFFFFFF) << mode;
  }
}

TEST(Copy, BecomesGeometryForADriverWithoutCopiesOrFills) {
  const Canvas canvas(7, 3);
  KIV_RenderOps& ops = canvas.renderer->ops;
  ops.QueueFillRects = nullptr;
  ops.QueueCopy = nullptr;
  ops.QueueCopyEx = nullptr;
  // Two triangles that share the side from corner 1 to corner 3.
  canvas.renderer->rect_index_order = {0, 1, 3, 1, 3, 2};
  KIV_Texture* texture = canvas.texture(4, numbered(8));
  canvas.count();
  // Column 1 lies in both rects, hence the 2 in the row 1211.
  const KIV_Rect rects[] = {{0, 2, 2, 1}, {1, 2, 3, 1}};
  KIV_RenderFillRects(canvas, rects, 2);
  KIV_RenderCopy(canvas, texture, rect({1, 0, 3, 2}), rect({0, 0, 3, 2}));
  const KIV_FRect area = {4.25f, 0.25f, 2, 2};  // Off the grid, so that rounding in the sine cannot move a corner.
  KIV_RenderCopyExF(canvas, texture, rect({0, 0, 2, 2}), &area, 90, nullptr, KIV_FLIP_HORIZONTAL);
  EXPECT_EQ(canvas.art(), (Art{"234.62.", "678.51.", "1211..."}));

  ops.QueueGeometry = nullptr;
  EXPECT_FAILS(KIV_RenderCopyEx(canvas, texture, nullptr, nullptr, 1, nullptr, 0), -1,
               "Renderer does not support RenderCopyEx");
}

TEST(Copy, RefusesForeignTextures) {
  const Canvas canvas(1, 1);
  const Canvas other(1, 1);
  // Made as a target, so that the refusal below is about its renderer and not its access.
  KIV_Texture* foreign = other.texture(1, {0}, KIV_TEXTUREACCESS_TARGET);
  const char* text = "Texture was not created with this renderer";
  const KIV_Vertex vertices[3] = {};
  EXPECT_FAILS(KIV_RenderCopy(canvas, foreign, nullptr, nullptr), -1, text);
  EXPECT_FAILS(KIV_RenderCopyEx(canvas, foreign, nullptr, nullptr, 1, nullptr, 0), -1, text);
  EXPECT_FAILS(KIV_RenderGeometry(canvas, foreign, vertices, 3, nullptr, 0), -1, text);
  EXPECT_FAILS(KIV_SetRenderTarget(canvas, foreign), -1, text);
  EXPECT_FAILS(KIV_RenderCopy(canvas, reinterpret_cast<KIV_Texture*>(other.renderer), nullptr, nullptr), -1,
               invalid("texture"));
}

}  // namespace
}  // namespace kiv::test
