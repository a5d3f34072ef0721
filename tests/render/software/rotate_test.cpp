/*
 * Checks the two steps of rotating a surface: KIV_RotatedBoundingRect turns a size, a pivot and an
 * angle into a Rotation, and KIV_RotateSurfaceCopy makes the turned copy from it. Multiples of 90
 * degrees are compared with literal art, other angles pixel by pixel with sampled(). The last test
 * blits a turned copy under several blend modes to see that its empty corners leave the target
 * alone.
 */
#include "render/software/rotate.h"

#include <cmath>
#include <random>

#include "canvas.h"

namespace kiv::test {
namespace {

// Turns the source about its own middle. The result can be null, as the last test expects for a
// format that cannot be turned by 45 degrees.
SurfacePtr rotated(KIV_Surface& source, double angle, KIV_FlipMode flip = 0, bool smooth = false) {
  const KIV_FPoint middle = {source.w / 2.0f, source.h / 2.0f};
  return KIV_RotateSurfaceCopy(&source, smooth, flip, KIV_RotatedBoundingRect(source.w, source.h, middle, angle));
}

TEST(Rotate, RightAnglesAreExactAndMirrorFirst) {
  // The flip applies to the source before the turn: 450 degrees is a quarter turn clockwise, and
  // "321", "654" turned that way reads "63", "52", "41". The cases run with smooth on, which must
  // not blur them.
  const struct {
    double angle;
    KIV_FlipMode flip;
    Art art;
  } cases[] = {
      {0, KIV_FLIP_HORIZONTAL, {"321", "654"}},
      {0, KIV_FLIP_VERTICAL, {"456", "123"}},
      {90, 0, {"41", "52", "63"}},
      {-270, 0, {"41", "52", "63"}},
      {450, KIV_FLIP_HORIZONTAL, {"63", "52", "41"}},
      {180, 0, {"654", "321"}},
      {180, KIV_FLIP_HORIZONTAL | KIV_FLIP_VERTICAL, {"123", "456"}},
      {-90, 0, {"36", "25", "14"}},
      {270, KIV_FLIP_VERTICAL, {"63", "52", "41"}},
  };
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_INDEX8}) {
    const SurfacePtr source = surfaceOf(3, numbered(6), format);
    // The key is set for the indexed source alone, and 9 matches none of its pixels, which run
    // from 1 to 6.
    KIV_SetColorKey(source.get(), format == KIV_PIXELFORMAT_INDEX8, 9);
    for (const auto& each : cases)
      EXPECT_EQ(artOf(*rotated(*source, each.angle, each.flip, true)), each.art) << each.angle;
  }
}

// One pixel of the result, computed by itself.
uint32_t sampled(const KIV_Surface& source, const render::Rotation& turn, KIV_Point at, int flip, bool smooth) {
  // Fixed point with 16 fraction bits, so 65536 stands for 1.
  const int c = turn.cosine * 65536;
  const int s = turn.negated_sine * 65536;
  const double dx = turn.bounds.x + 0.5 - turn.center.x;
  const double dy = turn.bounds.y + at.y + 0.5 - turn.center.y;
  // The start of the row is cut to an integer once, and columns then add whole steps of c. Folding
  // at.x into dx would round differently. The 32768 takes off half a pixel, from pixel centres
  // back to indices.
  const int sx = int(dx * c - dy * s + int(turn.center.x * 65536) - 32768) + at.x * c;
  const int sy = int(dx * s + dy * c + int(turn.center.y * 65536) - 32768) + at.x * s;
  const int flip_x = flip & 1;
  const int flip_y = flip >> 1;
  const int x = flip_x ? source.w - 1 - (sx >> 16) : sx >> 16;
  const int y = flip_y ? source.h - 1 - (sy >> 16) : sy >> 16;
  // Smoothing reads one neighbour to the right and one below, so smooth, being 1, shortens both
  // limits by one. The shift rounds down, so a position just left of the source gives -1 and is
  // rejected.
  if (x < 0 || y < 0 || x >= source.w - smooth || y >= source.h - smooth) return 0;
  if (!smooth) return valueAt(source, x, y);
  uint32_t pixel = 0;
  for (int byte = 0; byte < 4; ++byte) {
    // Under a flip the neighbours swap places, because the fraction in sx and sy still runs in the
    // unflipped direction.
    const auto p = [&](int i, int j) { return int{pixelAt(source, x + (i ^ flip_x), y + (j ^ flip_y))[byte]}; };
    // The low 16 bits are the weight of the second pixel: halfway from 10 to 20 is 10 + (10 *
    // 32768 >> 16) = 15.
    const auto row = [&](int j) { return p(0, j) + ((p(1, j) - p(0, j)) * (sx & 0xFFFF) >> 16); };
    pixel |= uint32_t(row(0) + ((row(1) - row(0)) * (sy & 0xFFFF) >> 16)) << 8 * byte;
  }
  return pixel;
}

TEST(Rotate, OtherAnglesSampleInFixedPoint) {
  std::mt19937 random(2);
  Pixels noise(9 * 7);
  for (uint32_t& value : noise) value = random();
  const SurfacePtr source = surfaceOf(9, noise);
  for (const double angle : {0.5, 33.0, 135.0, -200.25}) {
    // The two low bits of the variant are the flips and the third is smooth; passing 4 as a bool
    // turns it into the 1 that sampled() subtracts.
    for (int variant = 0; variant < 8; ++variant) {
      const render::Rotation turn = KIV_RotatedBoundingRect(9, 7, {2.25f, -3}, angle);
      const SurfacePtr result = KIV_RotateSurfaceCopy(source.get(), variant & 4, variant & 3, turn);
      Pixels expected;
      for (int i = 0; i < result->w * result->h; ++i) {
        expected.push_back(sampled(*source, turn, {i % result->w, i / result->w}, variant & 3, variant & 4));
      }
      EXPECT_EQ(valuesOf(*result), expected) << angle << ' ' << variant;
    }
  }
  // The corners reach from about -2.07 to 12.07, and the box takes the nearest whole numbers, -2
  // to 12.
  EXPECT_EQ(boxOf(KIV_RotatedBoundingRect(10, 10, {5, 5}, 45).bounds), (Box{-2, -2, 14, 14}));
  EXPECT_EQ(boxOf(KIV_RotatedBoundingRect(4, 2, {0, 0}, 90).bounds), (Box{-2, 0, 2, 4}));
}

TEST(Rotate, TheCornersChangeNothingUnderAnyMode) {
  const SurfacePtr source = surfaceOf(8, Pixels(64, 0xFF404040));
  for (const KIV_BlendMode mode : {0, 1, 2, 4, 8}) {
    KIV_SetSurfaceBlendMode(source.get(), mode);
    const SurfacePtr target = surfaceOf(12, Pixels(144, 0xFF808080));
    KIV_UpperBlit(rotated(*source, 45).get(), nullptr, target.get(), nullptr);
    EXPECT_EQ(valueAt(*target, 0, 0), 0xFF808080) << mode;
    // Shows that the blit did change the middle, so the untouched corner means something.
    EXPECT_NE(valueAt(*target, 5, 5), 0xFF808080) << mode;
  }
  EXPECT_FALSE(rotated(*makeSurface(2, 2, KIV_PIXELFORMAT_RGB888), 45));
}

}  // namespace
}  // namespace kiv::test
