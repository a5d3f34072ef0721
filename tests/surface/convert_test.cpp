/*
 * Checks that converting surfaces and raw pixel blocks keeps what a picture looks like: its
 * pixels, colour key, blend mode and other settings. Most surface tests build a source with
 * keyedIndexes() or surfaceOf(), convert it and compare the result's Look as one value. A key
 * becomes zero alpha where the target has alpha and stays a key where it has none. Several tests
 * look at the source's palette again afterwards, since a conversion must leave it as it was. The
 * last tests call KIV_ConvertPixels and KIV_PremultiplyAlpha on plain memory, in place as well.
 */
#include "fixtures.h"
#include "surface/palette.h"

namespace kiv::test {
namespace {

constexpr KIV_PixelFormatEnum kArgb = KIV_PIXELFORMAT_ARGB8888;
constexpr KIV_Color kRed = {255, 0, 0, 255};
constexpr KIV_Color kBlue = {0, 0, 255, 255};

SurfacePtr convert(const SurfacePtr& surface, KIV_PixelFormatEnum format) {
  return SurfacePtr(KIV_ConvertSurfaceFormat(surface.get(), format, 0));
}

// Pixels, colour key and blend mode.
using Look = std::tuple<Pixels, std::optional<uint32_t>, KIV_BlendMode>;

Look lookOf(const SurfacePtr& surface) {
  Look look = {pixelsOf(surface), std::nullopt, 0};
  // The call succeeds only for a surface with a key, so without one the optional stays empty.
  if (uint32_t key = 0; KIV_GetColorKey(surface.get(), &key) == 0) std::get<1>(look) = key;
  KIV_GetSurfaceBlendMode(surface.get(), &std::get<2>(look));
  return look;
}

// Red, then blue, which is the key.
SurfacePtr keyedIndexes(KIV_PixelFormatEnum format = KIV_PIXELFORMAT_INDEX8) {
  SurfacePtr surface = makeSurface(2, 1, format);
  if (!surface) return nullptr;
  const int bits = bitsPerPixel(format);
  // Sets pixel 1 to index 1 and relies on a new surface being zeroed for pixel 0. With 8 bits that
  // is byte 1, value 1; with 2 bits byte 0, value 1 << 2 = 4. Below 8 bits this holds for LSB
  // orders only, where later pixels take higher bits.
  rowAt(*surface, 0)[bits / 8] = 1 << (bits % 8);
  setColors(surface, {kRed, kBlue});
  KIV_SetColorKey(surface.get(), 1, 1);
  return surface;
}

TEST(ConvertSurface, CarriesTheColorKeyOfAPaletteOver) {
  const LeakCheck leaks;
  for (const KIV_PixelFormatEnum format :
       {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_INDEX2LSB, KIV_PIXELFORMAT_INDEX1LSB}) {
    const SurfacePtr src = keyedIndexes(format);
    EXPECT_EQ(lookOf(convert(src, kArgb)), Look({0xFFFF0000, 0x000000FF}, std::nullopt, KIV_BLENDMODE_BLEND));
    EXPECT_EQ(lookOf(convert(src, KIV_PIXELFORMAT_RGB565)), Look({0xF800, 0x001F}, 0x001F, KIV_BLENDMODE_NONE));
    // The key must not stay behind as zero alpha in the source's own palette.
    EXPECT_EQ(src->format->palette->colors[1].a, 255);

    const SurfacePtr like = makeSurface(1, 1, KIV_PIXELFORMAT_INDEX8);
    setColors(like, {kRed, kBlue});
    EXPECT_EQ(lookOf(SurfacePtr(KIV_ConvertSurface(src.get(), like->format, 0))), Look({0, 1}, 1, KIV_BLENDMODE_NONE));
    // With a blank entry in front, red moves to index 1 and blue to 2, and the key has to follow
    // blue.
    setColors(like, {{}, kRed, kBlue});
    EXPECT_EQ(lookOf(SurfacePtr(KIV_ConvertSurface(src.get(), like->format, 0))), Look({1, 2}, 2, KIV_BLENDMODE_NONE));
  }
}

TEST(ConvertSurface, CarriesTheColorKeyOfDirectColorsOver) {
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_RGB565, {0xF800, 0xFFFF});
  KIV_SetColorKey(src.get(), 1, 0xFFFF);
  // White comes out with green 0xFE here, so the key has to be converted just as the pixels are; a
  // key of 0xFFFFFFFF would match none of them.
  EXPECT_EQ(lookOf(convert(src, KIV_PIXELFORMAT_RGB888)),
            Look({0xFFFF0000, 0xFFFFFEFF}, 0xFFFFFEFF, KIV_BLENDMODE_NONE));
  // Only the alpha of the keyed pixel is cleared; its colour stays.
  EXPECT_EQ(lookOf(convert(src, kArgb)), Look({0xFFFF0000, 0x00FFFEFF}, std::nullopt, KIV_BLENDMODE_BLEND));
  EXPECT_EQ(lookOf(convert(src, KIV_PIXELFORMAT_RGBA4444)), Look({0xF00F, 0xFFF0}, std::nullopt, KIV_BLENDMODE_BLEND));
}

TEST(ConvertSurface, GoesThroughThePaletteToAndFromTenBits) {
  const LeakCheck leaks;
  const SurfacePtr indexes = surfaceOf(KIV_PIXELFORMAT_INDEX8, {0, 1, 2});
  setColors(indexes, {kRed, {0, 128, 255, 255}, {0, 0, 0, 255}});
  const SurfacePtr ten_bits = convert(indexes, KIV_PIXELFORMAT_ARGB2101010);
  ASSERT_TRUE(ten_bits) << KIV_GetError();
  // A channel other than 0 widens to four times its value plus 3: green 128 becomes 515 or 0x203,
  // which shifted by 10 is 0x80C00, and blue 255 becomes 0x3FF.
  EXPECT_EQ(pixelsOf(ten_bits), (Pixels{0xFFF00000, 0xC0080FFF, 0xC0000000}));

  setPixel(*ten_bits, 2, 0, 0xC0000200);  // Blue 128 is nearest black; its corner of the 3-3-2 cube, entry 1.
  const SurfacePtr back(KIV_ConvertSurface(ten_bits.get(), indexes->format, 0));
  ASSERT_TRUE(back) << KIV_GetError();
  // For blue 128, black is at a squared distance of 16384 and entry 1 at 16384 + 127 * 127 =
  // 32513, so entry 2 wins. Rounded to two bits, blue would be 170, and entry 1 would be nearer
  // with 23609 against 28900.
  EXPECT_EQ(pixelsOf(back), (Pixels{0, 1, 2}));
}

TEST(ConvertSurface, IgnoresAKeyBeyondThePalette) {
  const SurfacePtr src = keyedIndexes();
  // Leaves one white entry, so that pixel 1 and the key 1 both point past the end; the pixel turns
  // into 0 and the key has no effect.
  KIV_SetSurfacePalette(src.get(), PalettePtr(KIV_AllocPalette(1)).get());
  EXPECT_EQ(lookOf(convert(src, kArgb)), Look({0xFFFFFFFF, 0}, std::nullopt, KIV_BLENDMODE_NONE));
}

TEST(ConvertSurface, TakesAPaletteWithoutAnyAlphaAsOpaque) {
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_INDEX8, {0});
  // Each entry has to be set, as one with alpha left would make the palette count as having alpha.
  setColors(src, std::vector<KIV_Color>(kPaletteSize, {1, 2, 3, 0}));
  EXPECT_EQ(lookOf(convert(src, kArgb)), Look({0xFF010203}, std::nullopt, KIV_BLENDMODE_NONE));
  setColors(src, {{1, 2, 3, 4}});
  // The conversion before took the palette as opaque, but must not have written that into it.
  EXPECT_EQ(src->format->palette->colors[1].a, 0);
  EXPECT_EQ(lookOf(convert(src, kArgb)), Look({0x04010203}, std::nullopt, KIV_BLENDMODE_BLEND));
}

TEST(ConvertSurface, HandsTheSettingsOnWithoutApplyingThem) {
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_RGB888, {0x102030, 0});
  const KIV_Rect clip = {1, 0, 1, 1};
  KIV_SetClipRect(src.get(), &clip);
  KIV_SetSurfaceColorMod(src.get(), 0, 255, 255);
  KIV_SetSurfaceBlendMode(src.get(), KIV_BLENDMODE_ADD);
  const SurfacePtr copy(KIV_ConvertSurface(src.get(), src->format, KIV_SURFACE_RLE));
  // Equal pixels show that the red modulation of 0 was handed on and not worked into the copy.
  EXPECT_EQ(lookOf(copy), lookOf(src));
  EXPECT_EQ(copy->clip_rect, clip);
  EXPECT_TRUE(KIV_HasSurfaceRLE(copy.get()));

  const SurfacePtr dst = makeSurface(1, 1, KIV_PIXELFORMAT_RGB888);
  for (const SurfacePtr* surface : {&src, &copy}) blitAll(*surface, dst);
  // Each blit adds 0x102030 without its red, 0x002030, so the two together give 0x004060 only if
  // the copy draws as the source does.
  EXPECT_EQ(pixelsOf(dst), Pixels{0x004060});
  KIV_SetSurfaceAlphaMod(src.get(), 9);
  // An alpha modulation makes the duplicate blend, in place of the ADD mode set above.
  EXPECT_EQ(std::get<2>(lookOf(SurfacePtr(KIV_DuplicateSurface(src.get())))), KIV_BLENDMODE_BLEND);
}

TEST(ConvertSurface, RefusesWhatCannotBeDrawnOnto) {
  const LeakCheck leaks;
  EXPECT_FAILS(KIV_DuplicateSurface(makeSurface(1, 1, KIV_PIXELFORMAT_INDEX8).get()), nullptr,
               "Empty destination palette");
  EXPECT_FAILS(KIV_DuplicateSurface(keyedIndexes(KIV_PIXELFORMAT_INDEX4LSB).get()), nullptr, kNoSuchBlit);
  EXPECT_FAILS(convert(keyedIndexes(), KIV_PIXELFORMAT_NV12).get(), nullptr, "FOURCC pixel formats are not supported");
}

TEST(ConvertSurface, SurvivesEveryFailedAllocation) {
  forEachFailingAllocation([](const FailingAllocation& failure) {
    const SurfacePtr src = keyedIndexes();
    // The failing allocation may already hit the source, and then there is nothing to convert.
    if (!src) return;
    const SurfacePtr copy = convert(src, KIV_PIXELFORMAT_RGB565);
    EXPECT_EQ(!copy, failure.happened());
    // Holds whether or not the conversion failed: the source keeps its pixels, key, mode and
    // palette.
    EXPECT_EQ(lookOf(src), Look({0, 1}, 1, KIV_BLENDMODE_NONE));
    EXPECT_EQ(src->format->palette->colors[1].a, 255);
  });
}

TEST(ConvertPixels, FollowsNegativePitchesAndWorksInPlace) {
  const LeakCheck leaks;
  const uint16_t rows[] = {0xF800, 0x001F};
  Pixels pixels(2);
  // Starts at the last row and steps back 2 bytes, so blue is read first and red second.
  EXPECT_EQ(KIV_ConvertPixels(1, 2, KIV_PIXELFORMAT_RGB565, &rows[1], -2, kArgb, pixels.data(), 4), 0);
  EXPECT_EQ(pixels, (Pixels{0xFF0000FF, 0xFFFF0000}));

  pixels.assign(700, 0x11223344);
  EXPECT_EQ(KIV_ConvertPixels(700, 1, kArgb, pixels.data(), 4, KIV_PIXELFORMAT_RGBA8888, pixels.data(), 4), 0);
  EXPECT_EQ(pixels, Pixels(700, 0x22334411));
}

TEST(ConvertPixels, CopiesEqualFormatsAndRefusesTheRest) {
  const uint32_t from = 0x44332211;
  uint32_t to = 0;
  const auto run = [&](int width, KIV_PixelFormatEnum src_format, KIV_PixelFormatEnum dst_format, int dst_pitch = 4) {
    return KIV_ConvertPixels(width, 1, src_format, &from, 4, dst_format, &to, dst_pitch);
  };
  EXPECT_FAILS(run(1, kArgb, kArgb, 0), -1, invalid("dst_pitch"));
  EXPECT_FAILS(run(1, KIV_PIXELFORMAT_INDEX8, kArgb), -1, "Indexed pixel formats not supported");
  EXPECT_FAILS(run(4, 0x16362001, KIV_PIXELFORMAT_RGB332), -1, "Unknown pixel format");
  EXPECT_FAILS(run(1, KIV_PIXELFORMAT_UNKNOWN, kArgb), -1, kNoSuchBlit);
  // A negative width succeeds without writing, for equal formats as for different ones.
  EXPECT_EQ(run(-1, kArgb, kArgb), 0);
  EXPECT_EQ(run(-1, kArgb, KIV_PIXELFORMAT_RGB24), 0);
  EXPECT_EQ(to, 0u);
  EXPECT_EQ(run(9, KIV_PIXELFORMAT_INDEX1MSB, KIV_PIXELFORMAT_INDEX1MSB), 0);
  // Nine pixels of one bit take two bytes, 0x11 and 0x22; the upper half of the target stays 0.
  EXPECT_EQ(to, 0x2211u);
}

TEST(PremultiplyAlpha, TruncatesAndWorksInPlace) {
  Pixels pixels(70, 0x80FF8040);
  const auto run = [&](int width, KIV_PixelFormatEnum dst_format) {
    return KIV_PremultiplyAlpha(width, 2, kArgb, pixels.data(), 35 * 4, dst_format, pixels.data(), 35 * 4);
  };
  EXPECT_FAILS(run(35, KIV_PIXELFORMAT_ABGR8888), -1, invalid("dst_format"));
  EXPECT_EQ(run(-1, kArgb), 0);
  EXPECT_EQ(run(35, kArgb), 0);
  // With alpha 128, red 255 becomes 128, green 128 * 128 / 255 = 64 and blue 64 * 128 / 255 = 32.
  // A second pass would darken them again, so this also shows that the two calls before the last
  // changed nothing.
  EXPECT_EQ(pixels, Pixels(70, 0x80804020));
}

}  // namespace
}  // namespace kiv::test
