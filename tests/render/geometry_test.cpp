/*
 * Draws triangles from vertex arrays and checks both the pixels and the kind of command that was
 * queued. Two triangles that form an upright, evenly coloured rectangle are expected to turn into
 * a fill or a copy, and anything else has to stay geometry. The tests therefore compare such
 * rectangles with ordinary fills, and look for draw state that the conversion might leave changed.
 * Most calls go through one helper that takes a vertex list and an index list; the raw entry point
 * is called directly where strides or index sizes matter.
 */
#include <cmath>

#include "canvas.h"

namespace kiv::test {
namespace {

using Kind = KIV_RenderCommandKind;
using Vertices = std::vector<KIV_Vertex>;
using Indices = std::vector<int>;

// Both triangles use the diagonal from corner 0 to corner 2, with corners 1 and 3 on either side
// of it.
const Indices kTwoTriangles = {0, 1, 2, 0, 2, 3};

// Corners run clockwise from the top left. The square covers a 2 by 2 canvas exactly, and its
// texture coordinates take in the whole texture.
Vertices square(KIV_Color color = {255, 255, 255, 255}) {
  return {{{0, 0}, color, {0, 0}}, {{2, 0}, color, {1, 0}}, {{2, 2}, color, {1, 1}}, {{0, 2}, color, {0, 1}}};
}

// An empty index list is passed as a null pointer, and the vertices are then taken three at a time
// in order.
int draw(const Canvas& canvas, KIV_Texture* texture, const Vertices& vertices, const Indices& indices) {
  return KIV_RenderGeometry(canvas, texture, vertices.data(), vertices.size(),
                            indices.empty() ? nullptr : indices.data(), indices.size());
}

TEST(Geometry, ArgumentsAreChecked) {
  const Canvas canvas(2, 2);
  KIV_Texture* texture = canvas.texture(1, {0});
  Vertices vertices = square();
  // The strides of 20 below step over one whole vertex: 8 bytes of position, 4 of colour and 8 of
  // texture coordinates.
  const float* xy = &vertices[0].position.x;
  const KIV_Color* color = &vertices[0].color;
  const uint8_t bytes[] = {0, 1, 200};
  EXPECT_FAILS(KIV_RenderGeometry(canvas, nullptr, nullptr, 3, nullptr, 0), -1, invalid("vertices"));
  EXPECT_FAILS(KIV_RenderGeometryRaw(canvas, texture, xy, 20, color, 20, nullptr, 0, 3, nullptr, 0, 0), -1,
               invalid("uv"));
  EXPECT_FAILS(KIV_RenderGeometryRaw(canvas, nullptr, xy, 20, color, 20, nullptr, 0, 4, bytes, 3, 3), -1,
               invalid("size_indices"));
  // The count -3 is a multiple of three, so the sign has to be checked as well.
  EXPECT_FAILS(KIV_RenderGeometryRaw(canvas, nullptr, xy, 20, color, 20, nullptr, 0, 4, bytes, -3, 1), -1,
               invalid("num_indices"));
  // Index 200 is beyond the 4 vertices given.
  EXPECT_FAILS(KIV_RenderGeometryRaw(canvas, nullptr, xy, 20, color, 20, nullptr, 0, 4, bytes, 3, 1), -1,
               "Values of 'indices' out of bounds");
  EXPECT_FAILS(draw(canvas, nullptr, vertices, {0, 1, -1}), -1, "Values of 'indices' out of bounds");
  // Without indices the 4 vertices would have to form whole triangles, which they cannot.
  EXPECT_FAILS(draw(canvas, nullptr, vertices, {}), -1, invalid("num_vertices"));
  vertices[2].tex_coord.x = 1.01f;
  EXPECT_FAILS(draw(canvas, texture, vertices, kTwoTriangles), -1,
               "Values of 'uv' out of bounds 1.010000 1.000000 at 2/4");
  // Every ordered comparison with NAN is false, so a test for too small or too large would let it
  // pass.
  vertices[2].tex_coord.x = NAN;
  EXPECT_EQ(draw(canvas, texture, vertices, kTwoTriangles), -1);
  EXPECT_EQ(canvas.art(), (Art{"..", ".."}));
}

TEST(Geometry, ReadsUnalignedArraysAndShortIndices) {
  const Canvas canvas(4, 2);
  // Positions start at bytes 0, 9 and 18, so the second and third are not aligned for a float.
  uint8_t packed[3 * 9] = {};
  const KIV_FPoint corners[] = {{0, 0}, {2, 0}, {0, 2}};
  for (int i = 0; i < 3; ++i) std::memcpy(packed + 9 * i, &corners[i], sizeof corners[i]);
  const std::vector<uint8_t> positions(packed, std::end(packed));
  const KIV_Color color = {0, 0, 1, 255};
  const uint16_t indices[] = {2, 1, 0};
  KIV_RenderSetScale(canvas, 2, 1);
  // The colour stride 0 gives all vertices the same colour. Scaled by 2 across, the triangle is 4
  // wide and 2 high, so at the pixel centres it is 3 wide in the first row and 1 in the second.
  EXPECT_EQ(KIV_RenderGeometryRaw(canvas, nullptr, reinterpret_cast<const float*>(positions.data()), 9, &color, 0,
                                  nullptr, 0, 3, indices, 3, 2),
            0);
  EXPECT_EQ(canvas.art(), (Art{"111.", "1..."}));
}

TEST(Geometry, OnlyTrueRectanglesBecomeFillsAndCopies) {
  const Vertices plain = square();
  const auto changed = [&](auto change) {
    Vertices vertices = plain;
    for (KIV_Vertex& vertex : vertices) change(vertex);
    return vertices;
  };
  Vertices doubled = plain;
  // Corner 3 now equals corner 1, so both triangles cover the same half and the lower left pixel
  // stays empty.
  doubled[3] = doubled[1];
  Vertices shaded = plain;
  // The art is the same as for the plain square, so only the command kind shows that a colour
  // differing in one corner is noticed.
  shaded[3].color.r = 0;
  const struct {
    const char* name;
    Vertices vertices;
    Indices indices;
    // The kind of the last command in the queue after the draw.
    Kind last;
    Art art;
  } cases[] = {
      {"indexed", plain, kTwoTriangles, Kind::kCopy, {"12", "34"}},
      {"repeated", {plain[2], plain[1], plain[0], plain[3], plain[0], plain[2]}, {}, Kind::kCopy, {"12", "34"}},
      {"mirrored",
       changed([](auto& v) { v.tex_coord.x = 1 - v.tex_coord.x; }),
       kTwoTriangles,
       Kind::kCopyEx,
       {"21", "43"}},
      {"transposed",
       changed([](auto& v) { std::swap(v.tex_coord.x, v.tex_coord.y); }),
       kTwoTriangles,
       Kind::kGeometry,
       {"13", "24"}},
      {"one corner twice", doubled, kTwoTriangles, Kind::kGeometry, {"12", ".4"}},
      {"sharing a side", plain, {3, 0, 1, 0, 1, 2}, Kind::kGeometry, {"12", ".4"}},
      {"a repeated index", plain, {0, 2, 1, 0, 2, 2}, Kind::kGeometry, {"12", ".4"}},
      {"shaded", shaded, kTwoTriangles, Kind::kGeometry, {"12", "34"}},
  };
  for (const auto& each : cases) {
    const Canvas canvas(2, 2);
    canvas.renderer->batching = true;
    EXPECT_EQ(draw(canvas, canvas.texture(2, numbered(4)), each.vertices, each.indices), 0);
    EXPECT_EQ(canvas.queued().back(), each.last) << each.name;
    EXPECT_EQ(canvas.art(), each.art) << each.name;
  }
}

TEST(Geometry, RectanglesLeaveNoStateBehind) {
  const Canvas canvas(2, 2);
  canvas.renderer->batching = true;
  KIV_SetRenderDrawColor(canvas, 1, 2, 3, 4);
  KIV_SetRenderDrawBlendMode(canvas, KIV_BLENDMODE_ADD);
  // Nine indices make a rectangle and one more triangle. The rectangle adds 3 everywhere and the
  // triangle adds 3 again to the upper right half with its diagonal, which gives 66 over 36.
  EXPECT_EQ(draw(canvas, nullptr, square({0, 0, 3, 255}), {0, 1, 2, 0, 2, 3, 0, 1, 2}), 0);
  EXPECT_THAT(canvas.queued(), testing::Contains(Kind::kFillRects));
  EXPECT_EQ(canvas.art(), (Art{"66", "36"}));
  EXPECT_EQ(canvas.renderer->draw_color.b, 3);
  // Alpha tells the caller's draw colour, 4, from that of the vertices, 255.
  EXPECT_EQ(canvas.renderer->draw_color.a, 4);

  KIV_Texture* texture = canvas.texture(1, {0xFF000009});
  draw(canvas, texture, square({255, 255, 85, 255}), kTwoTriangles);
  // The square was drawn with blue at a third, 9 becoming 3. A factor left on the texture would
  // make this pixel 3 as well, not 9.
  KIV_RenderCopy(canvas, texture, nullptr, rect({0, 0, 1, 1}));
  EXPECT_EQ(canvas.art(), (Art{"93", "33"}));
}

// Without a texture in the draw blend mode; with one whose coordinates meet in one texel, taken to be white, in the
// texture's blend mode.
TEST(Geometry, RectanglesAreFilledInTheirBlendMode) {
  const KIV_Color color = {200, 100, 50, 128};
  // Paints over the same translucent background on a new canvas each time, so results can be
  // compared pixel by pixel. It also insists that a fill was queued, since equal pixels alone
  // could come from geometry.
  const auto drawn = [](KIV_BlendMode mode, auto paint) {
    const Canvas canvas(2, 2);
    canvas.renderer->batching = true;
    KIV_SetRenderDrawColor(canvas, 60, 120, 180, 200);
    KIV_RenderClear(canvas);
    KIV_SetRenderDrawBlendMode(canvas, mode);
    paint(canvas);
    EXPECT_THAT(canvas.queued(), testing::Contains(Kind::kFillRects));
    return canvas.pixels();
  };
  for (const KIV_BlendMode mode :
       {KIV_BLENDMODE_NONE, KIV_BLENDMODE_BLEND, KIV_BLENDMODE_ADD, KIV_BLENDMODE_MOD, KIV_BLENDMODE_MUL}) {
    const Pixels filled = drawn(mode, [&](const Canvas& canvas) {
      KIV_SetRenderDrawColor(canvas, color.r, color.g, color.b, color.a);
      KIV_RenderFillRect(canvas, nullptr);
    });
    const Pixels pair =
        drawn(mode, [&](const Canvas& canvas) { EXPECT_EQ(draw(canvas, nullptr, square(color), kTwoTriangles), 0); });
    EXPECT_EQ(pair, filled) << mode;

    // The draw blend mode is set to something other than the texture's, so the result matches only
    // if the texture's mode is the one used.
    const KIV_BlendMode other = mode == KIV_BLENDMODE_NONE ? KIV_BLENDMODE_ADD : KIV_BLENDMODE_NONE;
    const Pixels one_texel = drawn(other, [&](const Canvas& canvas) {
      KIV_Texture* white = canvas.texture(2, Pixels(4, 0xFFFFFFFF));
      KIV_SetTextureBlendMode(white, mode);
      Vertices vertices = square(color);
      // On a texture 2 by 2, this is the middle of the right texel in the top row, for all four
      // corners.
      for (KIV_Vertex& vertex : vertices) vertex.tex_coord = {0.75f, 0.25f};
      EXPECT_EQ(draw(canvas, white, vertices, kTwoTriangles), 0);
    });
    EXPECT_EQ(one_texel, filled) << mode;
  }
}

TEST(Geometry, ScreenSizedTrianglesAreTextured) {
  const Canvas canvas(1920, 1080);
  KIV_Texture* texture = canvas.texture(1, Pixels(300, 0xFF000005));
  const KIV_Color white = {255, 255, 255, 255};
  // Each half goes in a call of its own, so there is no second triangle to form a rectangle with.
  // Together they must leave no gap along the shared diagonal.
  const Vertices halves[] = {{{{0, 0}, white, {0, 0}}, {{1920, 0}, white, {1, 0}}, {{0, 1080}, white, {0, 1}}},
                             {{{1920, 0}, white, {1, 0}}, {{1920, 1080}, white, {1, 1}}, {{0, 1080}, white, {0, 1}}}};
  for (const Vertices& half : halves) EXPECT_EQ(draw(canvas, texture, half, {}), 0);
  EXPECT_THAT(canvas.pixels(), testing::Each(0xFF000005u));
}

TEST(Geometry, AFailedRectangleFailsTheCall) {
  const Canvas canvas(2, 2);
  canvas.renderer->ops.QueueFillRects = [](auto...) -> int { return fail("full"); };
  EXPECT_FAILS(draw(canvas, nullptr, square(), kTwoTriangles), -1, "full");
  // The early exit must not leave another blend mode behind.
  EXPECT_EQ(canvas.renderer->draw_blend_mode, KIV_BLENDMODE_NONE);
}

}  // namespace
}  // namespace kiv::test
