/*
 * Checks the nearest and linear software stretches, and the scaled blits that lead to them,
 * against small models written in the tests. A model gives the value of a destination pixel from
 * 16.16 fixed-point positions, and checkStretch turns it into a whole expected buffer, so that
 * stray writes around the target rectangle show up as well. The refusal test pins the return value
 * and error text of bad calls. The blit tests then cover what is added on top of the stretch:
 * blend mode, colour tint, format conversion and failing allocations.
 */
#include <climits>
#include <numeric>

#include "fixtures.h"

namespace kiv::test {
namespace {

struct Sizes {
  int src_w, src_h, dst_w, dst_h;
};

// Enlarging, shrinking and unchanged sizes, with single rows and columns among them. A width of
// 65535 is the largest that works, since RefuseWhatTheyCannotDo expects 65536 to be turned down.
constexpr Sizes kSizes[] = {{2, 1, 4, 1},    {4, 1, 2, 1},    {1, 1, 5, 3},      {7, 5, 7, 5},
                            {3, 2, 70, 131}, {90, 40, 11, 3}, {700, 3, 2100, 4}, {65535, 1, 3, 2},
                            {2, 2, 4000, 1}, {64, 1, 64, 2},  {99, 2, 100, 1}};

// Stretches between the lower right parts of two surfaces, and compares every byte of the destination.
template <class Expected>
void checkStretch(decltype(KIV_SoftStretch)* stretch, KIV_PixelFormatEnum format, Sizes sizes, Expected pixel_for) {
  std::minstd_rand random;
  // The surfaces are larger than the stretched parts, and both rectangles start off the origin, so
  // a stretch that ignores x, y or the pitch reads or writes the wrong pixels.
  const NoisySurface src(format, sizes.src_w + 1, sizes.src_h + 1, random);
  const NoisySurface dst(format, sizes.dst_w + 2, sizes.dst_h + 1, random);
  const KIV_Rect from = {1, 1, sizes.src_w, sizes.src_h};
  const KIV_Rect to = {2, 1, sizes.dst_w, sizes.dst_h};
  // Taken before the stretch. Bytes outside the target rectangle keep their noise here and so must
  // survive in the real destination.
  std::vector<uint8_t> expected = dst.bytes;
  for (int i = 0; i < to.w * to.h; ++i) {
    // The model works in coordinates relative to the source rectangle. The lambda adds the
    // rectangle's offset of 1, 1.
    const uint32_t pixel =
        pixel_for([&](int x, int y) { return pixelOf(*src.surface, x + 1, y + 1); }, i % to.w, i / to.w);
    const uint8_t* at = pixelAt(*dst.surface, to.x + i % to.w, to.y + i / to.w);
    // Copies the low bytes of the value, which come first on a little-endian machine, so one line
    // serves formats of one to four bytes.
    std::memcpy(&expected[at - dst.bytes.data()], &pixel, bytesPerPixel(format));
  }
  ASSERT_EQ(stretch(src.surface.get(), &from, dst.surface.get(), &to), 0);
  EXPECT_EQ(dst.bytes, expected) << sizes.src_w << " to " << sizes.dst_w;
}

// The distance between neighbouring samples in 16.16 fixed point: 2 pixels onto 4 give 0x8000,
// half a pixel. The 64-bit type is needed because 65535 << 16 does not fit in an int.
int64_t stepOf(int64_t src_count, int dst_count) { return (src_count << 16) / dst_count; }

TEST(Stretches, NearestTakesThePixelUnderEachCentre) {
  for (const KIV_PixelFormatEnum format :
       {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_RGB888}) {
    for (const Sizes sizes : kSizes) {
      const int64_t across = stepOf(sizes.src_w, sizes.dst_w);
      const int64_t down = stepOf(sizes.src_h, sizes.dst_h);
      checkStretch(KIV_SoftStretch, format, sizes, [&](auto source, int x, int y) {
        // Starting half a step in samples at the centre of a destination pixel. For 2 onto 4 the
        // positions 0x4000, 0xC000, 0x14000 and 0x1C000 pick pixels 0, 0, 1, 1. For 4 onto 2 the
        // picks are 1 and 3.
        return source((across / 2 + x * across) >> 16, (down / 2 + y * down) >> 16);
      });
    }
  }
}

TEST(Stretches, NearestOntoItselfGoesPixelByPixel) {
  // Doubling eight pixels one place to the right: each pixel takes one already drawn, so all come from the first.
  const auto doubled = [](auto stretch) {
    Pixels pixels(24);
    std::iota(pixels.begin(), pixels.end(), 1);
    const SurfacePtr row = surfaceOf(KIV_PIXELFORMAT_RGB888, pixels);
    KIV_Rect from = {0, 0, 8, 1};
    // Destination pixel 1 + i reads source pixel i / 2, which for i of 2 or more has been
    // overwritten already. Reading the source row in advance would give 1, 1, 2, 2, 3, 3 instead
    // of a run of ones.
    KIV_Rect to = {1, 0, 16, 1};
    EXPECT_EQ(stretch(row.get(), &from, row.get(), &to), 0);
    return pixelsOf(row);
  };
  Pixels expected(24, 1);
  // The target covers pixels 1 to 16, so pixels 17 to 23 keep their first values, 18 to 24.
  std::iota(expected.begin() + 17, expected.end(), 18);
  EXPECT_EQ(doubled(KIV_SoftStretch), expected);
  EXPECT_EQ(doubled(KIV_UpperBlitScaled), expected);
}

TEST(Stretches, LinearMixesFourPixelsAndShiftsOnce) {
  // Returns the two source positions to mix and the weight of the second, in 128ths. For 2 pixels
  // onto 4 this gives (0, 0, 0), (0, 1, 32), (0, 1, 96) and (1, 1, 0).
  const auto neighbours = [](int at, int src_count, int dst_count) -> std::tuple<int, int, uint32_t> {
    const int64_t step = stepOf(src_count, dst_count);
    const int64_t sum = (step + 1) / 2 - 0x8000 + at * step;
    if (sum < 0) return {0, 0, 0};
    // Past the last pair the edge pixel stands alone. This also catches a source one pixel wide,
    // where there is no right neighbour to read.
    if (sum >> 16 > src_count - 2) return {src_count - 1, src_count - 1, 0};
    return {sum >> 16, (sum >> 16) + 1, (sum >> 9) & 0x7F};
  };
  for (const Sizes sizes : kSizes) {
    checkStretch(KIV_SoftStretchLinear, KIV_PIXELFORMAT_RGBA8888, sizes, [&](auto source, int x, int y) {
      const auto [left, right, g] = neighbours(x, sizes.src_w, sizes.dst_w);
      const std::tuple rows = neighbours(y, sizes.src_h, sizes.dst_h);
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const auto column = [&](int c) {
          const auto [top, bottom, f] = rows;
          return (source(c, top) >> shift & 0xFF) * (128 - f) + (source(c, bottom) >> shift & 0xFF) * f;
        };
        // The weights of the two directions multiply to a total of 128 * 128, or 1 << 14. Shifting
        // once at the end drops the fraction a single time; a shift after the columns as well
        // would round down twice and could differ by one.
        pixel |= (column(left) * (128 - g) + column(right) * g) >> 14 << shift;
      }
      return pixel;
    });
  }
}

TEST(Stretches, RefuseWhatTheyCannotDo) {
  const auto on_itself = [](decltype(KIV_SoftStretch)* stretch, KIV_PixelFormatEnum format, KIV_Rect from,
                            KIV_Rect to) {
    // Wide enough that a source of 65536 pixels lies inside it, so that case fails for its size
    // and not for its bounds.
    const SurfacePtr surface = makeSurface(70000, 1, format);
    return stretch(surface.get(), &from, surface.get(), &to);
  };
  constexpr KIV_Rect kSome = {0, 0, 4, 1};
  // Here x + w is greater than INT_MAX, so a bounds check that adds them in 32 bits would wrap to
  // a negative right edge and let the rectangle through.
  constexpr KIV_Rect kWrapping = {0x7FFFFFF0, 0, 100, 1};
  constexpr KIV_PixelFormatEnum kXrgb = KIV_PIXELFORMAT_RGB888;
  for (const KIV_PixelFormatEnum format : {KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_ARGB2101010}) {
    EXPECT_FAILS(on_itself(KIV_SoftStretchLinear, format, kSome, kSome), -1, "Wrong format");
  }
  for (const KIV_PixelFormatEnum format : {KIV_PIXELFORMAT_INDEX4MSB, KIV_PIXELFORMAT_UNKNOWN}) {
    EXPECT_FAILS(on_itself(KIV_SoftStretch, format, kSome, kSome), -1, "Wrong format");
  }
  EXPECT_FAILS(on_itself(KIV_SoftStretch, kXrgb, {-1, 0, 4, 1}, kSome), -1, "Invalid source blit rectangle");
  EXPECT_FAILS(on_itself(KIV_SoftStretch, kXrgb, kWrapping, kSome), -1, "Invalid source blit rectangle");
  EXPECT_FAILS(on_itself(KIV_SoftStretch, kXrgb, kSome, kWrapping), -1, "Invalid destination blit rectangle");
  EXPECT_FAILS(on_itself(KIV_SoftStretch, kXrgb, {0, 0, 65536, 1}, kSome), -1, "Size too large for scaling");
  // An empty source rectangle is no error, even at the far corner: the call returns 0 and leaves
  // no error text.
  EXPECT_FAILS(on_itself(KIV_SoftStretchLinear, kXrgb, {70000, 1, 0, 0}, kSome), 0, "");
  EXPECT_FAILS(KIV_SoftStretch(makeSurface(1, 1, kXrgb).get(), nullptr, makeSurface(1, 1, KIV_PIXELFORMAT_BGR888).get(),
                               nullptr),
               -1, "Only works with same format surfaces");
}

int blitLinear(const SurfacePtr& src, const SurfacePtr& dst) {
  return KIV_UpperBlitScaledWithMode(src.get(), nullptr, dst.get(), nullptr, KIV_SCALEMODE_LINEAR);
}

TEST(LinearBlits, ApplyTheSourcesSettingsOnce) {
  // The destination starts as 0x40 throughout. The first row shows the plain mix, 0x80 weighted by
  // 32 and 96 128ths. A tint of 128 turns full blue into 0x80, and applying it twice would give
  // 0x40. White under MOD and zero alpha under BLEND both leave the destination as it was.
  const struct {
    KIV_PixelFormatEnum format;
    Pixels pixels;
    KIV_BlendMode mode;
    uint8_t tint;
    Pixels result;
  } kCases[] = {
      {KIV_PIXELFORMAT_RGB888, {0x00, 0x80}, KIV_BLENDMODE_NONE, 255, {0x00, 0x20, 0x60, 0x80}},
      {KIV_PIXELFORMAT_BGR888, {0x00, 0x80}, KIV_BLENDMODE_ADD, 255, {0x000040, 0x200040, 0x600040, 0x800040}},
      {KIV_PIXELFORMAT_RGB565, {0x1F}, KIV_BLENDMODE_NONE, 128, Pixels(4, 0x80)},
      {KIV_PIXELFORMAT_RGB565, {0xFFFF}, KIV_BLENDMODE_MOD, 255, Pixels(4, 0x40)},
      {KIV_PIXELFORMAT_ARGB4444, {0x0FFF}, KIV_BLENDMODE_BLEND, 255, Pixels(4, 0x40)},
  };
  for (const auto& row : kCases) {
    const SurfacePtr src = surfaceOf(row.format, row.pixels);
    const SurfacePtr dst = surfaceOf(KIV_PIXELFORMAT_RGB888, Pixels(4, 0x40));
    KIV_SetSurfaceBlendMode(src.get(), row.mode);
    KIV_SetSurfaceColorMod(src.get(), row.tint, row.tint, row.tint);
    EXPECT_EQ(blitLinear(src, dst), 0);
    EXPECT_EQ(pixelsOf(dst), row.result) << "row " << &row - kCases;
  }
  EXPECT_FAILS(blitLinear(makeSurface(1, 1, KIV_PIXELFORMAT_INDEX8), makeSurface(2, 2, KIV_PIXELFORMAT_RGB888)), -1,
               kNoSuchBlit);
}

// The linear stretch refuses RGB565, so this blit has to go through an intermediate surface, whose
// allocation can fail too.
TEST(LinearBlits, FailWithAnIntermediate) {
  forEachFailingAllocation([](const FailingAllocation& failure) {
    const SurfacePtr src = makeSurface(1, 1, KIV_PIXELFORMAT_RGB565);
    const SurfacePtr dst = makeSurface(2, 2, KIV_PIXELFORMAT_RGB24);
    // The checks for null come first so that a failed surface never reaches the blit. The outcome
    // must be a finished blit or a failed allocation, not both and not neither.
    const bool drawn = src && dst && blitLinear(src, dst) == 0;
    EXPECT_NE(drawn, failure.happened());
  });
}

}  // namespace
}  // namespace kiv::test
