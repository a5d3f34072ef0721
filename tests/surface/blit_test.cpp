// What surrounds the routines: clipping, binding, and blits within one surface.
#include <climits>

#include "fixtures.h"
#include "surface/palette.h"

namespace kiv::test {
namespace {

constexpr KIV_PixelFormatEnum kXrgb = KIV_PIXELFORMAT_RGB888;
constexpr KIV_Color kRed = {255, 0, 0, 255};
constexpr KIV_Color kBlue = {0, 0, 255, 255};

TEST(Blits, AreClippedToBothSurfaces) {
  // The source is one row of 1 2 3 4. The blit gets from and to; drawn is what to holds
  // afterwards. In the second case the source starts 2 columns and 1 row outside, so the target
  // moves from (1, -1) to (3, 0), where the remaining columns show 1 and 2. If clipping leaves
  // nothing, the position stays and the size becomes 0. The last case differs: its empty source
  // leaves to as it was.
  const struct {
    KIV_Rect from, to, drawn;
    Pixels row;
  } kCases[] = {
      {{0, 0, 4, 1}, {2, 0, 99, 99}, {2, 0, 4, 1}, {0, 0, 1, 2, 3, 4, 0, 0}},
      {{-2, -1, 4, 9}, {1, -1, 0, 0}, {3, 0, 2, 1}, {0, 0, 0, 1, 2, 0, 0, 0}},
      {{0, 0, 4, 1}, {-1, 0, 0, 0}, {1, 0, 2, 1}, {0, 3, 4, 0, 0, 0, 0, 0}},
      {{1, 0, INT_MAX, INT_MAX}, {5, 0, 0, 0}, {5, 0, 2, 1}, {0, 0, 0, 0, 0, 2, 3, 0}},
      {{0, 0, 4, 1}, {7, 0, 5, 5}, {7, 0, 0, 0}, Pixels(8)},
      {{0, 0, 4, 1}, {INT_MAX - 1, 0, 5, 5}, {INT_MAX - 1, 0, 0, 0}, Pixels(8)},
      {{0x7FFFFFF0, 0, 100, 1}, {1, 0, 5, 5}, {1, 0, 0, 0}, Pixels(8)},
      {{INT_MIN + 9, 0, INT_MAX, 1}, {INT_MAX, 0, 5, 5}, {INT_MAX, 0, 0, 0}, Pixels(8)},
      // These are scaled.
      {{0, 0, 2, 1}, {1, 0, 4, 1}, {1, 0, 4, 1}, {0, 1, 1, 2, 2, 0, 0, 0}},
      {{0, 0, 4, 1}, {-1, 0, 8, 1}, {1, 0, 6, 1}, {0, 2, 2, 3, 3, 4, 4, 0}},
      {{-1, 0, 3, 1}, {1, 0, 6, 1}, {3, 0, 4, 1}, {0, 0, 0, 1, 1, 2, 2, 0}},
      {{3, 0, 2, 1}, {1, 0, 6, 1}, {1, 0, 3, 1}, {0, 4, 4, 4, 0, 0, 0, 0}},
      {{0, 0, 4, 1}, {INT_MAX, 0, INT_MAX, 1}, {INT_MAX, 0, 0, 0}, Pixels(8)},
      {{0, 0, 0, 1}, {1, 0, 4, 1}, {1, 0, 4, 1}, Pixels(8)},
  };
  const SurfacePtr src = surfaceOf(kXrgb, {1, 2, 3, 4});
  for (const auto& row : kCases) {
    const SurfacePtr dst = makeSurface(8, 1, kXrgb);
    // Columns 0 and 7 lie outside the clip, so they are 0 in every expected row.
    const KIV_Rect clip = {1, 0, 6, 1};
    KIV_SetClipRect(dst.get(), &clip);
    KIV_Rect to = row.to;
    // A target height of 1 marks the scaled cases. Where 4 pixels go to 8 columns from -1 on, each
    // takes 2 columns: the clip hides pixel 1, and pixel 2 begins at column 1.
    EXPECT_EQ((row.to.h == 1 ? KIV_UpperBlitScaled : KIV_UpperBlit)(src.get(), &row.from, dst.get(), &to), 0);
    EXPECT_EQ(to, row.drawn) << "row " << &row - kCases;
    EXPECT_EQ(pixelsOf(dst), row.row) << "row " << &row - kCases;
  }
}

TEST(Blits, RefuseSurfacesTheyCannotServe) {
  const SurfacePtr plain = makeSurface(2, 2, kXrgb);
  const SurfacePtr no_palette = makeSurface(2, 2, KIV_PIXELFORMAT_INDEX8);
  KIV_SetSurfacePalette(no_palette.get(), nullptr);
  const SurfacePtr unknown = makeSurface(2, 2, KIV_PIXELFORMAT_UNKNOWN);
  const SurfacePtr five_bytes = makeSurface(2, 2, 0x17102805);
  const SurfacePtr ten_bit_green = makeSurface(2, 2, 0x16472004);
  for (const SurfacePtr* odd : {&no_palette, &unknown, &five_bytes, &ten_bit_green}) {
    EXPECT_FAILS(blitAll(*odd, plain), -1, kNoSuchBlit);
    EXPECT_FAILS(blitAll(plain, *odd), -1, kNoSuchBlit);
  }
  // The same format on both sides needs no conversion, so even this one can be copied.
  EXPECT_EQ(blitAll(five_bytes, makeSurface(2, 2, five_bytes->format->format)), 0);

  const SurfacePtr no_pixels(KIV_CreateRGBSurfaceWithFormatFrom(nullptr, 2, 2, 0, 8, kXrgb));
  EXPECT_FAILS(blitAll(no_pixels, plain), -1, invalid("src"));
  EXPECT_FAILS(KIV_SoftStretch(plain.get(), nullptr, no_pixels.get(), nullptr), -1, invalid("dst"));

  EXPECT_FAILS(KIV_UpperBlitScaled(plain.get(), nullptr, makeSurface(70000, 1, kXrgb).get(), nullptr), -1,
               "Size too large for scaling");
  KIV_LockSurface(plain.get());
  // This target was refused above for its format, so the lock has to be checked before that. The
  // lock stays on, which is why this step comes last.
  EXPECT_FAILS(blitAll(plain, five_bytes), -1, "Surfaces must not be locked during blit");
}

TEST(Blits, WithinOneSurface) {
  const auto shifted = [](KIV_Rect from, KIV_Rect to, bool keyed) {
    const SurfacePtr surface = surfaceOf(kXrgb, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3);
    KIV_SetColorKey(surface.get(), keyed ? KIV_SURFACE_RLE : 0, 5);
    EXPECT_EQ(KIV_UpperBlit(surface.get(), &from, surface.get(), &to), 0);
    return pixelsOf(surface);
  };
  // A plain copy is as if through a buffer. Anything else goes pixel by pixel and sees what it has drawn.
  EXPECT_EQ(shifted({0, 0, 2, 2}, {1, 1}, false), (Pixels{1, 2, 3, 4, 1, 2, 7, 4, 5}));
  EXPECT_EQ(shifted({1, 1, 2, 2}, {0, 0}, false), (Pixels{5, 6, 3, 8, 9, 6, 7, 8, 9}));
  // In the middle row the 5 is the key and is skipped, so the 4 stays and the 6 lands beside it.
  EXPECT_EQ(shifted({1, 0, 2, 3}, {0, 0}, true), (Pixels{2, 3, 3, 4, 6, 6, 8, 9, 9}));
  // Going from left to right, the 4 lands on the 5 before that is read, so it spreads over the row
  // and the key is not met.
  EXPECT_EQ(shifted({0, 0, 2, 3}, {1, 0}, true), (Pixels{1, 1, 1, 4, 4, 4, 7, 7, 7}));
}

TEST(Blits, LeaveThePaletteOfDirectColorsAside) {
  const LeakCheck leaks;
  const SurfacePtr ten_bits = surfaceOf(KIV_PIXELFORMAT_ARGB2101010, {0xFFF00000, 0xC00FFC00});
  const SurfacePtr bytes = makeSurface(2, 1, KIV_PIXELFORMAT_ARGB8888);
  KIV_SetSurfaceBlendMode(ten_bits.get(), KIV_BLENDMODE_NONE);
  const PalettePtr palette(KIV_AllocPalette(4));
  // Formats of one code are shared, so the palette is taken away again before anything is checked.
  const auto drawn_with_palette_on = [&](const SurfacePtr& holder) {
    // Covers what the call before has drawn, which could otherwise pass for the new result.
    KIV_FillRect(bytes.get(), nullptr, 0x12345678);
    KIV_SetSurfacePalette(holder.get(), palette.get());
    const int result = blitAll(ten_bits, bytes);
    KIV_SetSurfacePalette(holder.get(), nullptr);
    return result == 0 ? pixelsOf(bytes) : Pixels{};
  };
  EXPECT_EQ(drawn_with_palette_on(ten_bits), (Pixels{0xFFFF0000, 0xFF00FF00}));
  EXPECT_EQ(drawn_with_palette_on(bytes), (Pixels{0xFFFF0000, 0xFF00FF00}));
}

TEST(Binding, FollowsBothPalettes) {
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_INDEX8, {0});
  const SurfacePtr dst = makeSurface(1, 1, KIV_PIXELFORMAT_INDEX8);
  const auto drawn_index = [&] { return blitAll(src, dst) == 0 ? pixelsOf(dst)[0] : ~0u; };
  setColors(src, {kRed});
  setColors(dst, {kBlue, kRed});
  EXPECT_EQ(drawn_index(), 1u);
  // Index 1 turns blue and red moves to 2. A binding kept from before would still draw 1.
  setColors(dst, {kBlue, kBlue, kRed});
  EXPECT_EQ(drawn_index(), 2u);
  setColors(src, {kBlue});
  // Blue is at 0 and at 1, and the lower index is expected.
  EXPECT_EQ(drawn_index(), 0u);

  const PalettePtr other(KIV_AllocPalette(4));
  other->colors[3] = kBlue;
  // With equal versions the new palette looks unchanged unless the binding also compares which
  // palette it is.
  other->version = dst->format->palette->version;
  KIV_SetSurfacePalette(dst.get(), other.get());
  EXPECT_EQ(drawn_index(), 3u);
  KIV_SetPixelFormatPalette(dst->format, nullptr);
  EXPECT_FAILS(blitAll(src, dst), -1, kNoSuchBlit);
}

TEST(Binding, EndsWithEitherSurfaceAndWithScaling) {
  const LeakCheck leaks;
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_RGB565, {0xFFFF});
  for (const KIV_PixelFormatEnum format : {KIV_PIXELFORMAT_RGB332, KIV_PIXELFORMAT_RGB24}) {
    const SurfacePtr dst = makeSurface(1, 1, format);  // Likely at the address of the last one.
    // The temporary source dies at the end of this statement, so the next blit meets a target
    // whose last source is gone.
    EXPECT_EQ(blitAll(makeSurface(1, 1, kXrgb), dst), 0);
    EXPECT_EQ(blitAll(src, dst), 0);
    EXPECT_EQ(pixelsOf(dst), Pixels{colorBits(*dst->format)});
  }
  const SurfacePtr dst = makeSurface(2, 1, kXrgb);
  EXPECT_EQ(KIV_UpperBlitScaled(src.get(), nullptr, dst.get(), nullptr), 0);
  EXPECT_EQ(blitAll(src, dst), 0);
  // The plain blit covers just the first pixel, and the second still shows what scaling wrote.
  // That the values differ shows that the plain blit did not reuse the scaled one's routine.
  EXPECT_EQ(pixelsOf(dst), (Pixels{0xFFFFFEFF, 0x00FFFFFF}));
}

TEST(Binding, FailsCleanlyWithoutMemory) {
  const int failures = forEachFailingAllocation([](const FailingAllocation& failure) {
    const SurfacePtr src = makeSurface(1, 1, KIV_PIXELFORMAT_INDEX8);
    const SurfacePtr dst = makeSurface(1, 1, kXrgb);
    // The refusal may already have hit one of the surfaces, and then there is nothing to blit.
    if (!src || !dst) return;
    const int result = blitAll(src, dst);
    EXPECT_EQ(result < 0, failure.happened());
    // A failed blit must leave no half-made map linked to its target.
    EXPECT_EQ(dst->maps_targeting == nullptr, failure.happened());
    EXPECT_EQ(pixelsOf(dst), Pixels{result < 0 ? 0 : 0xFFFFFFu});
  });
  EXPECT_GT(failures, 0);
}

TEST(Binding, LeavesLaterBlitsNothingToAllocate) {
  const SurfacePtr dst = makeSurface(600, 2, KIV_PIXELFORMAT_RGB565);
  for (const KIV_PixelFormatEnum format : kSurfaceFormats) {
    for (const int runs : {0, 1}) {
      const SurfacePtr src = makeSurface(600, 2, format);
      KIV_SetSurfaceRLE(src.get(), runs);
      ASSERT_EQ(blitAll(src, dst), 0);
      // Starts after the first blit, which may allocate to bind the surfaces. From then on the
      // same pair must need nothing.
      const AllocationCounter allocations;
      ASSERT_EQ(blitAll(src, dst), 0);
      EXPECT_EQ(allocations.count(), 0) << KIV_GetPixelFormatName(format);
    }
  }
}

}  // namespace
}  // namespace kiv::test
