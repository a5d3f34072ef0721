/*
 * Checks triangle fills and copies against a slow, direct model of the same drawing. Weights
 * decides for one pixel whether its centre is covered and how the three corners mix there;
 * predicted runs it over a whole target, and copied adds the texel lookup, modulation and
 * blending. The random tests compute the prediction from the target's current pixels, then draw,
 * then compare the whole surface, so a stray pixel outside the triangle fails as well. The
 * remaining tests use small pictures, extreme coordinates and a digest over many copies.
 */
#include "render/software/triangle.h"

#include <bit>
#include <random>

#include "canvas.h"
#include "surface/blit/arithmetic.h"

namespace kiv::test {
namespace {

using render::RasterTriangle;
using render::RasterVertex;

constexpr KIV_Color kWhite = {255, 255, 255, 255};
constexpr int kSide = 16;

// A pixel's weights, straight from the edge functions.
struct Weights {
  // Entry i belongs to corner i and is measured from the edge opposite to it. On a covered pixel
  // all three are at least 0 and add up to the magnitude of the area, which mean() relies on for
  // its divisor.
  std::array<int64_t, 3> of;
  bool covered = true;

  // Positions are in half pixels, so a pixel's centre is the whole-numbered point (2x + 1, 2y +
  // 1). For pixel corners (0,0), (4,0), (0,4), stored as (0,0), (8,0), (0,8), the area is 64 and
  // pixel (0,0) gets the weights 48, 8 and 8.
  Weights(const RasterTriangle& t, int x, int y) {
    const auto edge = [](KIV_Point a, KIV_Point b, KIV_Point p) {
      // One factor of each product is widened first, because the products of screen-sized
      // half-pixel distances can exceed 32 bits.
      return int64_t{p.y - a.y} * (b.x - a.x) - int64_t{p.x - a.x} * (b.y - a.y);
    };
    const int64_t area = edge(t[0].position, t[1].position, t[2].position);
    for (int i = 0; i < 3; ++i) {
      const KIV_Point a = t[(i + 1) % 3].position;
      const KIV_Point b = t[(i + 2) % 3].position;
      // Which direction counts as a top or left edge depends on the winding, hence the two
      // mirrored conditions.
      const bool top_left = area > 0 ? b.y < a.y || (a.y == b.y && b.x > a.x) : b.y > a.y || (a.y == b.y && b.x < a.x);
      // Negating for a negative area makes inside positive for both windings.
      of[i] = edge(a, b, {2 * x + 1, 2 * y + 1}) * (area < 0 ? -1 : 1);
      // A centre exactly on an edge has weight 0 and belongs to the triangle only if that edge is
      // top or left; other edges need at least 1. In the example above, pixel (1,2) has its centre
      // (3,5) on the slanted edge, gets weight 0 there and stays uncovered.
      covered &= area != 0 && of[i] >= !top_left;
    }
  }

  // Truncating integer mean. Call it only for covered pixels: with an area of 0 the weights add up
  // to 0 and the division is undefined.
  uint16_t mean(int a, int b, int c) const { return (of[0] * a + of[1] * b + of[2] * c) / (of[0] + of[1] + of[2]); }

  Rgba shade(const RasterTriangle& t) const {
    const auto channel = [&](uint8_t KIV_Color::*c) { return mean(t[0].color.*c, t[1].color.*c, t[2].color.*c); };
    return {channel(&KIV_Color::r), channel(&KIV_Color::g), channel(&KIV_Color::b), channel(&KIV_Color::a)};
  }

  // Works on one axis, chosen by the member pointer, so x and y share the same clamping rule.
  int texel(const RasterTriangle& t, int KIV_Point::*axis, int size) const {
    const auto [least, most] = std::minmax({t[0].texel.*axis, t[1].texel.*axis, t[2].texel.*axis});
    // The largest corner coordinate is an exclusive end, unless all three are equal and leave no
    // range to shorten. The source's size caps the result too: with 2, 2, 2 on a source 2 wide,
    // the candidates are 2, 2 and 1, giving texel 1.
    return std::min(
        {int{mean(t[0].texel.*axis, t[1].texel.*axis, t[2].texel.*axis)}, most - (least != most), size - 1});
  }
};

class Triangles : public testing::Test {
 protected:
  // Its corners lie up to `margin` pixels outside a square of the side `reach`.
  RasterTriangle randomTriangle(int reach = kSide, int margin = 4) {
    RasterTriangle triangle;
    // Both ends are included, so a texel coordinate may be kSide itself, one past the last texel.
    // That exercises the clamping at the far edge.
    const auto up_to = [&](int most) { return static_cast<int>(random_() % (most + 1)); };
    for (RasterVertex& vertex : triangle) {
      // The braces fix the evaluation order from left to right, so the same seed yields the same
      // corners: x, y, colour, then the two texel coordinates.
      vertex = {KIV_TrianglePointToFixed({up_to(reach + 2 * margin) - margin, up_to(reach + 2 * margin) - margin}),
                std::bit_cast<KIV_Color>(static_cast<uint32_t>(random_())),
                {up_to(kSide), up_to(kSide)}};
    }
    return triangle;
  }

  SurfacePtr noise(uint32_t format, int w = kSide, int h = kSide) {
    Pixels values(static_cast<size_t>(w) * h);
    for (uint32_t& value : values) value = random_();
    return surfaceOf(w, values, format);
  }

  template <class Shade>
  static Pixels predicted(const KIV_Surface& target, const RasterTriangle& triangle, Shade shade) {
    // Starts from what the target holds now, so this must run before the drawing under test.
    // Uncovered pixels keep these values in the prediction.
    Pixels values = valuesOf(target);
    for (int i = 0; i < target.w * target.h; ++i) {
      if (const Weights weights(triangle, i % target.w, i / target.w); weights.covered) {
        values[i] = shade(weights, values[i]);
      }
    }
    return values;
  }

  // What copying the triangle from `source`, whose blend mode is `mode`, must leave on `target`.
  static Pixels copied(const KIV_Surface& source, const KIV_Surface& target, const RasterTriangle& triangle,
                       KIV_BlendMode mode) {
    return predicted(target, triangle, [&](const Weights& weights, uint32_t under) {
      const uint32_t texel = valueAt(source, weights.texel(triangle, &KIV_Point::x, source.w),
                                     weights.texel(triangle, &KIV_Point::y, source.h));
      const Rgba color = blit::modulate(unpackPixel(*source.format, texel), weights.shade(triangle));
      // combine takes the blend mode four bits higher up than the surface functions do.
      return packPixel(*target.format, blit::combine(mode << 4, color, unpackPixel(*target.format, under)));
    });
  }

  // The fixed seed makes each run draw the same shapes. The digest test depends on this sequence,
  // so adding, dropping or reordering a draw there changes its expected number.
  std::mt19937 random_{3};
  // The order matters: the tests index by remainder, so a divisor of 3 reaches only the first
  // three formats, and entries 3 and 4 serve as conversion targets.
  static constexpr uint32_t kFormats[] = {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_BGRX8888, KIV_PIXELFORMAT_RGB565,
                                          KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_RGB332};
  static constexpr KIV_BlendMode kModes[] = {0, 1, 2, 4, 8};
};

TEST_F(Triangles, FillsMatchTheEdgeFunctions) {
  for (int round = 0; round < 300; ++round) {
    const SurfacePtr target = noise(kFormats[round % 5]);
    RasterTriangle triangle = randomTriangle();
    // Every seventh round is of a single colour. As 7 and 5 share no factor, such flat fills meet
    // all five formats.
    if (round % 7 == 0) triangle[1].color = triangle[2].color = triangle[0].color;
    const Pixels expected = predicted(*target, triangle, [&](const Weights& weights, uint32_t) {
      const Rgba color = weights.shade(triangle);
      return KIV_MapRGBA(target->format, color.r, color.g, color.b, color.a);
    });
    ASSERT_EQ(KIV_RasterFillTriangle(target.get(), triangle, KIV_BLENDMODE_NONE), 0);
    ASSERT_EQ(valuesOf(*target), expected) << round;
  }
}

TEST_F(Triangles, CopiesSampleModulateAndBlend) {
  // The divisors 3, 4 and 5 share no factor, so the 60 combinations of source format, target
  // format and mode come round five times each.
  for (int round = 0; round < 300; ++round) {
    const SurfacePtr source = noise(kFormats[round % 3]);
    const SurfacePtr target = noise(kFormats[round % 4]);
    const KIV_BlendMode mode = kModes[round % 5];
    KIV_SetSurfaceBlendMode(source.get(), mode);
    const RasterTriangle triangle = randomTriangle();
    const Pixels expected = copied(*source, *target, triangle, mode);
    ASSERT_EQ(KIV_RasterCopyTriangle(source.get(), target.get(), triangle), 0);
    ASSERT_EQ(valuesOf(*target), expected) << round;
  }
}

RasterVertex corner(int x, int y, KIV_Color color = kWhite) {
  // The texel equals the pixel position, so a copy is one to one unless a test replaces the
  // texels.
  return {KIV_TrianglePointToFixed({x, y}), color, {x, y}};
}

TEST_F(Triangles, AQuadCopiesEveryTexelOnce) {
  const SurfacePtr source = surfaceOf(4, numbered(8));
  // The two triangles share a diagonal and have opposite windings. Under ADD a pixel drawn by both
  // would show a doubled number, and one drawn by neither would stay a dot.
  for (const KIV_BlendMode mode : {KIV_BLENDMODE_NONE, KIV_BLENDMODE_ADD}) {
    const SurfacePtr target = makeSurface(5, 3, KIV_PIXELFORMAT_ARGB8888);
    KIV_SetSurfaceBlendMode(source.get(), mode);
    KIV_RasterCopyTriangle(source.get(), target.get(), {corner(0, 0), corner(4, 0), corner(4, 2)});
    KIV_RasterCopyTriangle(source.get(), target.get(), {corner(0, 0), corner(0, 2), corner(4, 2)});
    EXPECT_EQ(artOf(*target), (Art{"1234.", "5678.", "....."}));
  }
}

TEST_F(Triangles, TheFarEdgeOfTheSourceGivesItsLastTexel) {
  const SurfacePtr source = surfaceOf(2, numbered(4));
  const SurfacePtr target = makeSurface(1, 1, KIV_PIXELFORMAT_ARGB8888);
  RasterTriangle triangle = {corner(0, 0), corner(4, 0), corner(0, 4)};
  // All corners name (2,2), just past a 2 by 2 source, so the only thing left to bring the lookup
  // back to the last texel is the limit by the source's size.
  for (RasterVertex& vertex : triangle) vertex.texel = {2, 2};
  KIV_RasterCopyTriangle(source.get(), target.get(), triangle);
  EXPECT_EQ(artOf(*target), Art{"4"});
}

TEST_F(Triangles, BlendedFillsTouchOnlyTheInside) {
  for (const KIV_BlendMode mode : {1, 2, 4, 8}) {
    const SurfacePtr target = surfaceOf(4, Pixels(16, 0x808080), KIV_PIXELFORMAT_RGB888);
    const KIV_Color color = {32, 32, 32, 200};
    KIV_RasterFillTriangle(target.get(), {corner(0, 0, color), corner(4, 0, color), corner(0, 4, color)}, mode);
    EXPECT_NE(valueAt(*target, 0, 0) & 0xFFFFFF, 0x808080) << mode;
    // Pixel (3,3) lies beyond the slanted edge: its weight there is -48. The mask drops the byte
    // that RGB888 leaves unused.
    EXPECT_EQ(valueAt(*target, 3, 3) & 0xFFFFFF, 0x808080) << mode;
  }
}

TEST_F(Triangles, HugeOnesAreFilledAndTextured) {
  const SurfacePtr target = makeSurface(2, 1, KIV_PIXELFORMAT_ARGB8888);
  // Row 0 lies about halfway between the top edge, where blue is 4, and the bottom corner, where
  // it is 9. The mean of 6.5 truncates to 6.
  const RasterTriangle all = {corner(INT32_MIN, INT32_MIN, {0, 0, 4, 0}), corner(INT32_MAX, INT32_MIN, {0, 0, 4, 0}),
                              corner(0, INT32_MAX, {0, 0, 9, 0})};
  EXPECT_EQ(KIV_RasterFillTriangle(target.get(), all, KIV_BLENDMODE_NONE), 0);
  EXPECT_EQ(artOf(*target), Art{"66"});

  // The texel coordinates are as extreme as the positions, so a source of one colour makes the
  // result independent of which texel is picked. White corners keep modulation from altering it.
  const SurfacePtr source = surfaceOf(kSide, Pixels(kSide * kSide, 0xFF000007));
  RasterTriangle textured = all;
  for (RasterVertex& vertex : textured) vertex.color = kWhite;
  EXPECT_EQ(KIV_RasterCopyTriangle(source.get(), target.get(), textured), 0);
  EXPECT_EQ(artOf(*target), Art{"77"});
  EXPECT_FAILS(KIV_RasterCopyTriangle(nullptr, target.get(), all), -1, invalid("src"));
}

// Both paths, either half of a 1080p screen and one of an area of 2^33 half pixels squared. Each is seen through bands
// at the screen's top, middle and bottom, by moving it up by the band's top.
TEST_F(Triangles, ScreenSizedCopiesMatchTheEdgeFunctions) {
  const SurfacePtr source = noise(KIV_PIXELFORMAT_ARGB8888, 640, 360);
  const auto at = [](int x, int y, KIV_Point texel, KIV_Color color = kWhite) {
    return RasterVertex{KIV_TrianglePointToFixed({x, y}), color, texel};
  };
  constexpr KIV_Color kTint = {200, 100, 50, 128};
  const struct {
    KIV_BlendMode mode;
    RasterTriangle triangle;
  } cases[] = {
      {KIV_BLENDMODE_NONE, {at(0, 0, {0, 0}), at(1920, 0, {640, 0}), at(0, 1080, {0, 360})}},
      {KIV_BLENDMODE_BLEND, {at(1920, 0, {640, 0}), at(1920, 1080, {640, 360}, kTint), at(0, 1080, {0, 360})}},
      {KIV_BLENDMODE_ADD, {at(-20000, 0, {0, 0}), at(30000, 0, {640, 0}, kTint), at(0, 40000, {320, 360})}},
  };
  for (const auto& [mode, on_screen] : cases) {
    KIV_SetSurfaceBlendMode(source.get(), mode);
    // Each band is 16 rows high, so the last one covers rows 1064 to 1079.
    for (const int top : {0, 532, 1064}) {
      const SurfacePtr band = noise(KIV_PIXELFORMAT_ARGB8888, 1920, 16);
      RasterTriangle triangle = on_screen;
      // Twice the band's top, since positions are in half pixels. The texels stay as they are, so
      // the band shows the same part of the picture.
      for (RasterVertex& vertex : triangle) vertex.position.y -= 2 * top;
      const Pixels expected = copied(*source, *band, triangle, mode);
      ASSERT_EQ(KIV_RasterCopyTriangle(source.get(), band.get(), triangle), 0) << KIV_GetError();
      ASSERT_EQ(valuesOf(*band), expected) << mode << " " << top;
    }
  }
}

// Copies by both paths that the former 31-bit limits on area times texel let through, as they were drawn then.
TEST_F(Triangles, CopiesWithinTheOldLimitsAreUnchanged) {
  constexpr int kTarget = 64;
  // Corners span at most 64 + 2 * 2000 = 4064 pixels, or 8128 half pixels. Squared that is
  // 66,064,384, just under 2^26 = 67,108,864, and texels go up to 16.
  constexpr int kMargin = 2000;          // Areas stay below 2^26 half pixels squared, times a texel below 2^30.
  uint64_t digest = 0xCBF29CE484222325;  // FNV-1a of every pixel after every copy.
  // The divisors nest like digits, 3 * 2 * 5 * 2 * 2 = 120, so each combination occurs once. Round
  // 47 is RGB565 converted to RGB332 with mode 2, keyed and untinted.
  for (int round = 0; round < 120; ++round) {
    const uint32_t format = kFormats[round % 3];
    const bool converts = round / 3 % 2;
    const KIV_BlendMode mode = kModes[round / 6 % 5];
    const bool keyed = round / 30 % 2;
    const bool tinted = round / 60;
    const SurfacePtr source = noise(format);
    const SurfacePtr target = noise(converts ? kFormats[3 + round % 2] : format, kTarget, kTarget);
    KIV_SetSurfaceBlendMode(source.get(), mode);
    // Taking the key from the source itself ensures that at least one texel matches it.
    if (keyed) KIV_SetColorKey(source.get(), 1, valueAt(*source, 5, 5));
    for (const int margin : {4, 200, kMargin}) {
      RasterTriangle triangle = randomTriangle(kTarget, margin);
      // The colours are replaced after they were drawn, so untinted rounds use up as many random
      // numbers as tinted ones.
      if (!tinted) {
        for (RasterVertex& vertex : triangle) vertex.color = kWhite;
      }
      ASSERT_EQ(KIV_RasterCopyTriangle(source.get(), target.get(), triangle), 0) << round;
      // The target is not refilled between the three margins, so a wrong pixel can also spread
      // into the copies blended over it.
      for (const uint32_t value : valuesOf(*target)) digest = (digest ^ value) * 0x100000001B3;
    }
  }
  EXPECT_EQ(digest, 0x35DD115521A1EADAu);
}

}  // namespace
}  // namespace kiv::test
