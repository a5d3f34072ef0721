/*
 * Checks the fills, points and lines that write straight into a surface, blended or stored, with
 * no renderer in between. The function blended() is a plain reference for one pixel: one test
 * holds the primitives to literal values, and another holds them to blended() over random pixels
 * in many layouts. The remaining tests settle which formats are refused and with which message,
 * and which pixels a line touches.
 */
#include "render/software/primitives.h"

#include <random>

#include "canvas.h"

namespace kiv::test {
namespace {

using Points = std::vector<KIV_Point>;

int fillAll(KIV_Surface* surface, KIV_BlendMode mode, KIV_Color color) {
  const KIV_Rect all = boundsOf(*surface);
  return KIV_BlendFillRects(surface, {&all, 1}, mode, color);
}

uint32_t blended(const KIV_PixelFormat& format, uint32_t pixel, KIV_BlendMode mode, KIV_Color color) {
  const Rgba under = unpackPixel(format, pixel);
  const int a = color.a;
  // The two quotients are cut to whole numbers before they are added; a single division of the sum
  // could come out one higher. Blending red 255 at alpha 64 over 32 gives 64 + 23 = 87, the 0x57
  // in WorkedValues.
  const auto channel = [&](int s, int d) -> uint16_t {
    if (mode == KIV_BLENDMODE_BLEND) return s * a / 255 + d * (255 - a) / 255;
    if (mode == KIV_BLENDMODE_ADD) return std::min(s * a / 255 + d, 255);
    if (mode == KIV_BLENDMODE_MOD) return s * d / 255;
    // A mode not listed here falls through to s, a plain store. The layout test relies on this for
    // modes 0, 3 and 0x06510651.
    return mode == KIV_BLENDMODE_MUL ? std::min(s * d / 255 + d * (255 - a) / 255, 255) : s;
  };
  const bool keeps_alpha = mode == KIV_BLENDMODE_ADD || mode == KIV_BLENDMODE_MOD || mode == KIV_BLENDMODE_MUL;
  // Blending alpha 64 over 0x80 gives 64 + 95 = 159, or 0x9F. Modes that neither blend nor keep
  // the alpha store the one of the colour.
  const uint16_t alpha = keeps_alpha ? under.a : mode == KIV_BLENDMODE_BLEND ? a + under.a * (255 - a) / 255 : a;
  return packPixel(format, {channel(color.r, under.r), channel(color.g, under.g), channel(color.b, under.b), alpha});
}

TEST(Primitives, WorkedValues) {
  // In the first row red falls to 127 and blue rises to 128, which are 15 and 16 in five bits:
  // 0x7810. In the RGB555 row the unused top bit comes out clear, and three channels of 16 make
  // 0x4210.
  const struct {
    uint32_t format, before;
    KIV_BlendMode mode;
    KIV_Color color;
    uint32_t after;
  } cases[] = {
      {KIV_PIXELFORMAT_RGB565, 0xF800, KIV_BLENDMODE_BLEND, {0, 0, 255, 128}, 0x7810},
      {KIV_PIXELFORMAT_ARGB8888, 0x80204060, KIV_BLENDMODE_BLEND, {255, 0, 0, 64}, 0x9F572F47},
      {KIV_PIXELFORMAT_ARGB8888, 0x80204060, KIV_BLENDMODE_ADD, {255, 0, 0, 64}, 0x80604060},
      {KIV_PIXELFORMAT_ARGB8888, 0x80204060, KIV_BLENDMODE_MOD, {255, 128, 0, 64}, 0x80202000},
      {KIV_PIXELFORMAT_ARGB8888, 0x80204060, KIV_BLENDMODE_MUL, {255, 128, 0, 64}, 0x80374F47},
      {KIV_PIXELFORMAT_RGB555, 0xFFFF, KIV_BLENDMODE_MOD, {128, 128, 128, 7}, 0x4210},
      {KIV_PIXELFORMAT_RGB888, 0xFFFFFFFF, KIV_BLENDMODE_NONE, {1, 2, 3, 4}, 0x010203},
      {KIV_PIXELFORMAT_RGBA5551, 0, KIV_BLENDMODE_BLEND, {0, 255, 0, 255}, 0x07C1},
  };
  for (const auto& each : cases) {
    const SurfacePtr surface = surfaceOf(1, {each.before}, each.format);
    EXPECT_EQ(fillAll(surface.get(), each.mode, each.color), 0);
    EXPECT_EQ(valueAt(*surface, 0, 0), each.after) << KIV_GetPixelFormatName(each.format) << ' ' << each.mode;
  }
}

TEST(Primitives, FillsPointsAndLinesFollowTheFormulasInEveryLayout) {
  constexpr int kWidth = 77;  // Some vectors and a tail.
  // The fixed seed makes a failure repeatable.
  std::mt19937 random(1);
  Points row;
  for (int x = 0; x < kWidth; ++x) row.push_back({x, 1});
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_RGB888, KIV_PIXELFORMAT_RGBA8888,
                                KIV_PIXELFORMAT_BGRX8888, KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_RGB565,
                                KIV_PIXELFORMAT_RGB555, KIV_PIXELFORMAT_BGR444, KIV_PIXELFORMAT_RGBA5551}) {
    for (const KIV_BlendMode mode : {0, 1, 2, 3, 4, 8, 0x06510651}) {
      for (const uint8_t alpha : {0, 77, 255}) {
        Pixels noise(3 * kWidth);
        for (uint32_t& value : noise) value = random();
        const SurfacePtr surface = surfaceOf(kWidth, noise, format);
        const KIV_Color color = {uint8_t(random()), uint8_t(random()), uint8_t(random()), alpha};
        // Taken from the surface and not from the noise, because a 16-bit layout cannot hold all
        // of the random bits.
        Pixels expected = valuesOf(*surface);
        for (uint32_t& value : expected) value = blended(*surface->format, value, mode, color);

        // The rectangle starts at y = -5 and is 6 high, so clipping leaves row 0 alone. The points
        // take row 1 and the line row 2: each primitive gets one row, and blending a row twice
        // would break the comparison.
        EXPECT_EQ(KIV_BlendFillRects(surface.get(), std::vector<KIV_Rect>{{-5, -5, 500, 6}}, mode, color), 0);
        EXPECT_EQ(KIV_BlendPoints(surface.get(), row, mode, color), 0);
        EXPECT_EQ(KIV_BlendLines(surface.get(), Points{{0, 2}, {kWidth - 1, 2}}, mode, color), 0);
        ASSERT_EQ(valuesOf(*surface), expected) << KIV_GetPixelFormatName(format) << ' ' << mode << ' ' << int{alpha};
      }
    }
  }
}

TEST(Primitives, RefuseFormatsOnlyAsTheyMust) {
  const KIV_Color white = {255, 255, 255, 255};
  const Points line = {{0, 0}, {1, 0}};
  for (const uint32_t format : {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_ARGB4444,
                                KIV_PIXELFORMAT_ARGB1555, KIV_PIXELFORMAT_ARGB2101010}) {
    const SurfacePtr surface = makeSurface(2, 1, format);
    EXPECT_FAILS(fillAll(surface.get(), KIV_BLENDMODE_BLEND, white), -1, kUnsupported);
    EXPECT_FAILS(KIV_BlendPoints(surface.get(), line, KIV_BLENDMODE_BLEND, white), -1, kUnsupported);
    // The point lies beyond the two pixels of the surface, and that is settled before the format
    // is looked at, so the call succeeds where a visible point would be refused.
    EXPECT_EQ(KIV_BlendPoint(surface.get(), {2, 0}, KIV_BLENDMODE_BLEND, white), 0);
    // A refused call must not have written anything first.
    EXPECT_EQ(valuesOf(*surface), (Pixels{0, 0}));
  }
  const SurfacePtr packed = makeSurface(2, 1, KIV_PIXELFORMAT_RGB24);
  // For three-byte pixels the line functions put their own name into the message, while
  // KIV_DrawPoints reports the general one.
  EXPECT_FAILS(KIV_BlendLines(packed.get(), line, 1, white), -1, "KIV_BlendLines(): Unsupported surface format");
  EXPECT_FAILS(KIV_DrawLines(packed.get(), line, 1), -1, "KIV_DrawLines(): Unsupported surface format");
  EXPECT_FAILS(KIV_DrawPoints(packed.get(), line, 1), -1, kUnsupported);
  // Pixels smaller than a byte get a message with the name of the fill, unlike INDEX8 in the loop
  // above.
  const SurfacePtr bits = makeSurface(2, 1, KIV_PIXELFORMAT_INDEX1MSB);
  EXPECT_FAILS(fillAll(bits.get(), 1, white), -1, "KIV_BlendFillRects(): Unsupported surface format");
  EXPECT_FAILS(KIV_DrawPoint(nullptr, {}, 1), -1, invalid("KIV_DrawPoint(): dst"));

  // Lines take the narrow alpha formats, all but their last point.
  const SurfacePtr one_bit = surfaceOf(2, {0x8000, 0x8000}, KIV_PIXELFORMAT_ARGB1555);
  const SurfacePtr four_bits = makeSurface(2, 1, KIV_PIXELFORMAT_ARGB4444);
  for (KIV_Surface* each : {one_bit.get(), four_bits.get()}) EXPECT_EQ(KIV_BlendLines(each, line, 2, white), 0);
  EXPECT_EQ(valuesOf(*one_bit), (Pixels{0x7FFF, 0x8000}));
  EXPECT_EQ(valuesOf(*four_bits), (Pixels{0xFFFF, 0}));
}

TEST(Primitives, LinesCoverEachPixelOnce) {
  // Between (0, 0) and (4, 1) the pixel at x = 2 is exactly halfway, and it goes to the row where
  // the line ends: row 1 one way, row 0 the other. The line from INT32_MIN to INT32_MAX is longer
  // than an int can hold and must still be clipped correctly. A single point makes no line.
  const struct {
    Points points;
    Art art;
  } cases[] = {
      {{{0, 0}, {4, 1}}, {"11...", "..111", "....."}},
      {{{4, 1}, {0, 0}}, {"111..", "...11", "....."}},
      {{{1, 0}, {2, 2}}, {".1...", "..1..", "..1.."}},
      {{{0, 0}, {4, 0}, {2, 2}, {0, 0}}, {"11111", ".1.1.", "..1.."}},
      {{{3, 0}, {9, 0}, {9, 2}, {2, 2}}, {"...11", ".....", "..111"}},
      {{{INT32_MIN, 1}, {INT32_MAX, 1}}, {".....", "11111", "....."}},
      {{{1, 1}}, {".....", ".....", "....."}},
  };
  for (const auto& each : cases) {
    const SurfacePtr added = makeSurface(5, 3, KIV_PIXELFORMAT_RGB888);
    // Adding 1 makes a pixel that is drawn twice read 2, so this catches joints and the closing
    // point of the triangle being counted double.
    EXPECT_EQ(KIV_BlendLines(added.get(), each.points, KIV_BLENDMODE_ADD, {0, 0, 1, 255}), 0);
    EXPECT_EQ(artOf(*added), each.art);
    // Storing cannot reveal a pixel drawn twice, so these check the shape alone, for pixels of
    // one, two and four bytes.
    for (const uint32_t format : {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_ARGB8888}) {
      const SurfacePtr stored = makeSurface(5, 3, format);
      EXPECT_EQ(KIV_DrawLines(stored.get(), each.points, 1), 0);
      EXPECT_EQ(artOf(*stored), each.art);
    }
  }
}

TEST(Primitives, OnlyAnOpaqueLineOfNoLengthIsDrawn) {
  const SurfacePtr surface = makeSurface(2, 1, KIV_PIXELFORMAT_RGB888);
  // Blending from a point to itself leaves pixel 0 empty, while the stored line below fills pixel
  // 1.
  KIV_BlendLines(surface.get(), Points{{0, 0}, {0, 0}}, KIV_BLENDMODE_ADD, {0, 0, 1, 255});
  KIV_DrawLines(surface.get(), Points{{1, 0}, {1, 0}}, 1);
  EXPECT_EQ(artOf(*surface), Art{".1"});
}

}  // namespace
}  // namespace kiv::test
