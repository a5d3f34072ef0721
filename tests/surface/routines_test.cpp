// Every blit routine against the model, and the model against values worked out by hand.
#include "fixtures.h"
#include "model.h"
#include "surface/palette.h"

namespace kiv::test {
namespace {

// Gives 52 settings: two for each of the three rarer modes with and without a key, which makes 12,
// and for the two common modes 8 without a key and 12 with one, which makes 40.
std::vector<Settings> allSettings() {
  std::vector<Settings> all;
  for (const KIV_BlendMode mode :
       {KIV_BLENDMODE_NONE, KIV_BLENDMODE_BLEND, KIV_BLENDMODE_ADD, KIV_BLENDMODE_MOD, KIV_BLENDMODE_MUL}) {
    // Relies on the order of the enumerators: only no blending and plain blending come this far
    // down the list.
    const bool common = mode <= KIV_BLENDMODE_BLEND;
    for (const bool keyed : {false, true}) {
      // Comparing the two flags shares the scaling out: common modes are scaled when keyed, the
      // others when not, so each group has both sorts without a loop of its own.
      all.push_back({mode, {201, 77, 130, 90}, keyed, /*scaled=*/keyed == common});
      all.push_back({mode, {255, 255, 255, 255}, keyed, /*scaled=*/keyed == common, /*runs=*/true});
      if (!common) continue;
      all.push_back({mode, {255, 0, 254, 255}, keyed, /*scaled=*/!keyed});
      all.push_back({mode, {255, 255, 255, 255}, keyed, /*scaled=*/true});
      // The ends 0 and 255, a plain value between them, and 128, for which the model's mix16() has
      // a way of its own.
      for (const uint8_t alpha : {0, 101, 128, 255}) {
        all.push_back({mode, {255, 255, 255, alpha}, keyed});
        if (keyed) all.push_back({mode, {255, 255, 255, alpha}, keyed, /*scaled=*/false, /*runs=*/true});
      }
    }
  }
  return all;
}

// A failed ASSERT leaves this function only, so the caller carries on with a surface that is
// partly set up.
void apply(const Settings& settings, KIV_Surface* surface) {
  const KIV_Color by = settings.modulation;
  ASSERT_EQ(KIV_SetSurfaceBlendMode(surface, settings.mode), 0);
  ASSERT_EQ(KIV_SetSurfaceColorMod(surface, by.r, by.g, by.b), 0);
  ASSERT_EQ(KIV_SetSurfaceAlphaMod(surface, by.a), 0);
  ASSERT_EQ(KIV_SetColorKey(surface, settings.keyed, settings.key), 0);
  ASSERT_EQ(KIV_SetSurfaceRLE(surface, settings.runs), 0);
}

class Routines : public testing::TestWithParam<KIV_PixelFormatEnum> {
 protected:
  // Fewer colours than the pixels can name, so that some indexes lie beyond. One seed gives one series.
  static void givePalette(KIV_Surface& surface, uint32_t seed) {
    if (!surface.format->palette) return;
    // One colour fewer than the format can name, but from 2 to 40: 256 entries become 40, 16
    // become 15, and 2 stay 2.
    const PalettePtr palette(KIV_AllocPalette(std::clamp(surface.format->palette->color_count - 1, 2, 40)));
    std::minstd_rand random(seed);
    // The generator stays below 2^31, which would leave the top bit of every colour 0; the factor
    // 3 lets it be set.
    for (KIV_Color& color : colorsOf(*palette)) color = std::bit_cast<KIV_Color>(static_cast<uint32_t>(random() * 3));
    ASSERT_EQ(KIV_SetSurfacePalette(&surface, palette.get()), 0);
  }

  uint32_t plantKey(KIV_Surface& surface) {
    // Index 1 exists in every palette, as none has fewer than two colours. Other formats take the
    // pixel at the top left corner, so at least one pixel matches.
    const uint32_t key = surface.format->palette ? 1 : pixelOf(surface, 0, 0);
    for (int i = 0; i < surface.w * surface.h && surface.format->bits_per_pixel >= 8; ++i) {
      // About a quarter of the pixels get the key, each with random alpha bits, since the
      // comparison has to disregard alpha. Depths below 8 bits are left as they are.
      if (random_() % 4 == 0)
        setPixel(surface, i % surface.w, i / surface.w, key ^ (random_() & surface.format->a_mask));
    }
    return key;
  }

  // Mostly around the vector lengths; now and then longer than a span.
  int pickWidth() { return static_cast<int>(random_() % 64 ? 1 + random_() % 75 : 513 + random_() % 100); }

  // Blocks inside their surfaces, or `whole` surfaces whose rows follow one another.
  void check(KIV_PixelFormatEnum dst_format, Settings settings, bool whole = false) {
    // Two source rows become three when scaled, and the width is then drawn anew, so a blit may
    // shrink or stretch sideways.
    KIV_Rect from = {static_cast<int>(random_() % 10), 1, pickWidth(), 2};
    KIV_Rect to = {1, 1, settings.scaled ? pickWidth() : from.w, settings.scaled ? 3 : from.h};
    if (whole) {
      from = {0, 0, from.w, 3};
      to = {0, 0, to.w, settings.scaled ? 4 : 3};
    }
    const int margin = whole ? 0 : 1;
    // The odd extra column changes the row length independently of the block, while whole surfaces
    // have no margin at all.
    const NoisySurface src(GetParam(), from.x + from.w + (whole ? 0 : static_cast<int>(random_() % 2)), from.h + margin,
                           random_, whole);
    NoisySurface dst(dst_format, to.w + margin, to.h + margin, random_, whole);
    givePalette(*src.surface, 1);
    // Half the time the seed is that of the source, so palettes of equal length are the same and
    // indexes can be copied. Otherwise they have to be looked up.
    givePalette(*dst.surface, 1 + random_() % 2);
    // The key depends on the pixels, so it is known only now, and both the surface and the model
    // need it.
    settings.key = plantKey(*src.surface);
    apply(settings, src.surface.get());

    // Starts as a copy of the whole buffer, so a byte written outside the block also counts as a
    // difference.
    std::vector<uint8_t> expected = dst.bytes;
    const PixelRule rule = modelBlit(*src.surface->format, *dst.surface->format, settings);
    const auto sample = [](int64_t at, int64_t src_size, int dst_size) {
      // Steps are in 1 / 65536 of a source pixel, and samples are taken at the middle of each
      // step. From 2 rows to 3 the step is 43690, and the samples 21845, 65535 and 109225 give
      // rows 0, 0 and 1. Equal sizes give each pixel itself.
      const int64_t step = (src_size << 16) / dst_size;
      return static_cast<int>((step / 2 + at * step) >> 16);
    };
    // With no rule the loop does not run, and the destination is expected to stay as it is.
    for (int i = 0; rule && i < to.w * to.h; ++i) {
      const int x = i % to.w;
      const int y = i / to.w;
      const uint32_t pixel =
          rule(pixelOf(*src.surface, from.x + sample(x, from.w, to.w), from.y + sample(y, from.h, to.h)),
               pixelOf(*dst.surface, to.x + x, to.y + y));
      // The offset of the pixel in the real buffer is used in the copy. Only as many bytes as the
      // format has are written, so a 3-byte pixel does not touch its neighbour.
      std::memcpy(&expected[pixelAt(*dst.surface, to.x + x, to.y + y) - dst.bytes.data()], &pixel,
                  dst.surface->format->bytes_per_pixel);
    }

    const int result = KIV_UpperBlitScaled(src.surface.get(), &from, dst.surface.get(), &to);
    // The blit must refuse exactly what the model refuses, and the comparison below shows that a
    // refusal has drawn nothing.
    ASSERT_EQ(result, rule ? 0 : -1) << KIV_GetError();
    if (!rule) {
      ASSERT_STREQ(KIV_GetError(), kNoSuchBlit);
    }
    ASSERT_EQ(dst.bytes, expected);
  }

  // Seeded with the source format, so a failure comes back with the same surfaces when the test
  // runs again.
  std::minstd_rand random_{GetParam()};
};

TEST_P(Routines, MatchTheModel) {
  const LeakCheck leaks;
  for (const KIV_PixelFormatEnum dst_format : kSurfaceFormats) {
    for (const Settings& settings : allSettings()) {
      // A failed ASSERT in check() ends only that call; this wrapper stops the loops too, so the
      // first failure is the one reported.
      ASSERT_NO_FATAL_FAILURE(check(dst_format, settings))
          << "onto " << KIV_GetPixelFormatName(dst_format) << ", mode " << settings.mode << ", green "
          << int{settings.modulation.g} << ", alpha " << int{settings.modulation.a} << ", keyed " << settings.keyed
          << ", scaled " << settings.scaled << ", runs " << settings.runs;
    }
  }
}

TEST_P(Routines, MatchTheModelOnWholeSurfaces) {
  const LeakCheck leaks;
  for (const KIV_PixelFormatEnum dst_format : kSurfaceFormats) {
    for (const Settings& settings : allSettings()) {
      // Without margins, rows that follow one another can be handled as one long row, which the
      // blocks of the other test do not allow.
      ASSERT_NO_FATAL_FAILURE(check(dst_format, settings, /*whole=*/true))
          << "onto " << KIV_GetPixelFormatName(dst_format) << ", mode " << settings.mode << ", alpha "
          << int{settings.modulation.a} << ", keyed " << settings.keyed << ", scaled " << settings.scaled;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(From, Routines, testing::ValuesIn(kSurfaceFormats), [](const auto& format) {
  // The part after the last underscore names the test. A format name without an underscore would
  // make strrchr() return null.
  return std::string(std::strrchr(KIV_GetPixelFormatName(format.param), '_') + 1);
});

TEST(KnownPixels, ComeOutOfEachKindOfRoutine) {
  constexpr Settings kPlain = {};
  constexpr Settings kBlend = {KIV_BLENDMODE_BLEND};
  constexpr Settings kBlendRuns = {.mode = KIV_BLENDMODE_BLEND, .runs = true};
  const auto by_alpha = [](uint8_t alpha) { return Settings{KIV_BLENDMODE_BLEND, {255, 255, 255, alpha}}; };
  // The key stays 0 here, and the sources drawn with it are not 0, so every one of them is
  // visible.
  const auto key_runs = [](uint8_t alpha) {
    return Settings{.modulation = {255, 255, 255, alpha}, .keyed = true, .runs = true};
  };
  // Two rows worked out: 0x80FF0001 onto ten bits has alpha 1 of 3, red 1023 and blue 1 * 4 + 3 =
  // 7, which is 0x7FF00007. RGB565 red 0xF800 over blue 0x001F at alpha 128 leaves 15 of 31 in
  // each field, which is 0x780F.
  const struct {
    KIV_PixelFormatEnum src_format;
    uint32_t src;
    Settings settings;
    KIV_PixelFormatEnum dst_format;
    uint32_t dst;
    uint32_t result;
  } kCases[] = {
      {KIV_PIXELFORMAT_RGB888, 0x12345678, kPlain, KIV_PIXELFORMAT_ARGB8888, 0, 0xFF345678},
      {KIV_PIXELFORMAT_ARGB8888, 0x80112233, kPlain, KIV_PIXELFORMAT_RGB888, ~0u, 0x00112233},
      {KIV_PIXELFORMAT_ARGB8888, 0x80112233, kPlain, KIV_PIXELFORMAT_RGBA8888, 0, 0x11223380},
      {KIV_PIXELFORMAT_RGBX8888, 0x112233AA, kPlain, KIV_PIXELFORMAT_RGB888, ~0u, 0x00112233},
      {KIV_PIXELFORMAT_RGB24, 0x332211, kPlain, KIV_PIXELFORMAT_RGBA8888, 0, 0x112233FF},
      {KIV_PIXELFORMAT_RGB24, 0x332211, kPlain, KIV_PIXELFORMAT_RGB888, 0x5A000000, 0x5A112233},
      {KIV_PIXELFORMAT_ARGB4444, 0x8F40, kPlain, KIV_PIXELFORMAT_ARGB8888, 0, 0x88FF4400},
      {KIV_PIXELFORMAT_RGB332, 0x49, kPlain, KIV_PIXELFORMAT_RGB565, 0, 0x4A4A},
      {KIV_PIXELFORMAT_RGB565, 0xFFFF, kPlain, KIV_PIXELFORMAT_RGB888, 0, 0xFFFFFEFF},
      {KIV_PIXELFORMAT_RGB565, 0xFFFF, {.keyed = true}, KIV_PIXELFORMAT_RGB888, 0, 0x00FFFFFF},
      {KIV_PIXELFORMAT_RGB565, 0x8410, kPlain, KIV_PIXELFORMAT_ARGB8888, 0, 0xFF838183},
      {KIV_PIXELFORMAT_RGB565, 0xF800, kPlain, KIV_PIXELFORMAT_BGRA8888, 0, 0x0000FFFF},
      {KIV_PIXELFORMAT_RGB24, 0x332211, {.keyed = true, .key = 0xFF332211}, KIV_PIXELFORMAT_RGB888, 7, 7},
      {KIV_PIXELFORMAT_RGB24, 0xFFFFFF, {.keyed = true, .key = 0xFFFFFFFF}, KIV_PIXELFORMAT_RGB565, 7, 0xFFFF},
      {KIV_PIXELFORMAT_ARGB8888, 0x80FF0001, kPlain, KIV_PIXELFORMAT_ARGB2101010, 0, 0x7FF00007},
      {KIV_PIXELFORMAT_ARGB8888, 0x80FF0000, kBlend, KIV_PIXELFORMAT_ARGB8888, 0xFF0000FF, 0xFE7F007F},
      {KIV_PIXELFORMAT_ARGB8888, 0x80FF0000, kBlend, KIV_PIXELFORMAT_BGR24, 0x0000FF, 0x80007F},
      {KIV_PIXELFORMAT_ARGB8888, 0x00FFFFC8, {KIV_BLENDMODE_MUL}, KIV_PIXELFORMAT_RGB888, 0xFFFF0064, 0x00FF00B2},
      {KIV_PIXELFORMAT_RGB565, 0xF800, by_alpha(128), KIV_PIXELFORMAT_RGB565, 0, 0x7800},
      {KIV_PIXELFORMAT_RGB565, 0xF800, key_runs(128), KIV_PIXELFORMAT_RGB565, 0x001F, 0x780F},
      {KIV_PIXELFORMAT_RGB555, 0xFC00, by_alpha(128), KIV_PIXELFORMAT_RGB555, 0, 0x3C00},
      {KIV_PIXELFORMAT_RGB888, 0xFF0000, key_runs(64), KIV_PIXELFORMAT_RGB888, 0x0000FF, 0x3F00BF},
      {KIV_PIXELFORMAT_ARGB8888, 0x80FFFFFF, kBlendRuns, KIV_PIXELFORMAT_RGB565, 0, 0x7BEF},
      {KIV_PIXELFORMAT_ARGB8888, 0x80FFFFFF, kBlendRuns, KIV_PIXELFORMAT_ARGB8888, 0, 0xFF7F7F7F},
  };
  for (const auto& row : kCases) {
    const SurfacePtr src = surfaceOf(row.src_format, {row.src});
    const SurfacePtr dst = surfaceOf(row.dst_format, {row.dst});
    apply(row.settings, src.get());
    ASSERT_EQ(blitAll(src, dst), 0);
    EXPECT_EQ(pixelsOf(dst), Pixels{row.result}) << "row " << &row - kCases;
  }
}

// Onto 10-bit channels an index stands for its palette colour, alpha and all, and one beyond the palette for
// transparent black: every setting works on those colours as it does on the pixels of a source with alpha.
TEST(KnownPixels, OfIndexesOntoTenBits) {
  const LeakCheck leaks;
  constexpr KIV_Color kBeneath = {100, 50, 200, 170};
  // The alpha 170 is two thirds of 255, so a 2-bit field holds it exactly.
  constexpr KIV_Color kClear = {};
  const KIV_Color colors[] = {{200, 100, 0, 255}, {255, 0, 50, 128}};
  // Products are cut to whole numbers one by one: for index 1, blended red is 255 * 128 / 255 +
  // 127 * 100 / 255 = 128 + 49 = 177. In the last row the two alphas multiply first, 128 * 200 /
  // 255 = 100, and red becomes 100 + 60 = 160.
  const struct {
    Settings settings;
    KIV_Color result[3];  // Of indexes 0, 1 and 2, each drawn over `kBeneath`.
  } kCases[] = {
      {{}, {colors[0], colors[1], kClear}},
      {{.keyed = true, .key = 1}, {colors[0], kBeneath, kClear}},
      {{.modulation = {128, 255, 0, 255}}, {{100, 100, 0, 255}, {128, 0, 0, 128}, kClear}},
      {{.modulation = {255, 255, 255, 100}}, {{200, 100, 0, 100}, {255, 0, 50, 50}, kClear}},
      {{KIV_BLENDMODE_BLEND}, {colors[0], {177, 24, 124, 212}, kBeneath}},
      {{KIV_BLENDMODE_ADD}, {{255, 150, 200, 170}, {228, 50, 225, 170}, kBeneath}},
      {{KIV_BLENDMODE_MOD}, {{78, 19, 0, 170}, {100, 0, 39, 170}, {0, 0, 0, 170}}},
      {{KIV_BLENDMODE_MUL}, {{78, 19, 0, 170}, {149, 24, 138, 170}, kBeneath}},
      {{.scaled = true}, {colors[0], colors[1], kClear}},
      {{KIV_BLENDMODE_BLEND, {255, 255, 255, 200}, true, true}, {kBeneath, {160, 30, 140, 203}, kBeneath}},
  };
  // Indexes of every depth, and beside them the same colours as the pixels of a source with alpha.
  const PalettePtr palette(KIV_AllocPalette(2));
  std::copy(std::begin(colors), std::end(colors), palette->colors);
  for (const KIV_PixelFormatEnum format : kSurfaceFormats) {
    const bool indexed = isIndexed(format);
    if (!indexed && format != KIV_PIXELFORMAT_ARGB8888) continue;
    // One bit cannot hold index 2, so such a source is only two pixels wide and its third result
    // goes unused.
    const int width = bitsPerPixel(format) == 1 ? 2 : 3;
    const SurfacePtr src = makeSurface(width, 1, format);
    if (indexed) {
      ASSERT_EQ(KIV_SetSurfacePalette(src.get(), palette.get()), 0);
    }
    // Turns an index into what the source stores: the index itself, or its palette colour as an
    // ARGB8888 pixel.
    const auto value = [&](uint32_t index) {
      const KIV_Color c = paletteColor(*palette, index);
      return indexed ? index : KIV_MapRGBA(src->format, c.r, c.g, c.b, c.a);
    };
    for (int x = 0; x < width; ++x) setPixel(*src, x, 0, value(x));
    for (const auto& row : kCases) {
      const int scale = row.settings.scaled ? 2 : 1;
      const SurfacePtr dst = makeSurface(width * scale, 1, KIV_PIXELFORMAT_ARGB2101010);
      const auto pixel = [&](KIV_Color c) { return KIV_MapRGBA(dst->format, c.r, c.g, c.b, c.a); };
      Pixels expected;
      // Each source pixel covers `scale` pixels of the destination, so the division leads back to
      // its result.
      for (int x = 0; x < width * scale; ++x) expected.push_back(pixel(row.result[x / scale]));
      KIV_FillRect(dst.get(), nullptr, pixel(kBeneath));
      Settings settings = row.settings;
      // The table gives the key as an index, so it needs the same conversion as the pixels.
      settings.key = value(settings.key);
      apply(settings, src.get());
      ASSERT_EQ(KIV_UpperBlitScaled(src.get(), nullptr, dst.get(), nullptr), 0) << KIV_GetError();
      EXPECT_EQ(pixelsOf(dst), expected) << KIV_GetPixelFormatName(format) << ", row " << &row - kCases;
    }
  }
}

// Colours of 10 bits blend with the palette's as with opaque colours, and the entry nearest the result is drawn.
TEST(KnownPixels, OfTenBitsOntoAPalette) {
  // The key equals the only source pixel, so nothing is drawn and the 2 beneath stays.
  const Settings kKeyed = {.keyed = true, .key = 0x7FF00000};
  // The source is red with alpha 85 and lies over blue. Blending gives {85, 0, 170}, nearest to
  // the purple entry 3. Adding gives {85, 0, 255}, nearest to blue, and modulating leaves black.
  const struct {
    Settings settings;
    uint32_t result;
  } kCases[] = {
      {{}, 1},
      {kKeyed, 2},
      {{KIV_BLENDMODE_BLEND}, 3},
      {{KIV_BLENDMODE_ADD}, 2},
      {{KIV_BLENDMODE_MOD}, 0},
      {{KIV_BLENDMODE_BLEND, {255, 255, 255, 255}, false, true}, 3},
  };
  const SurfacePtr src = surfaceOf(KIV_PIXELFORMAT_ARGB2101010, {0x7FF00000});  // Red, alpha 85.
  for (const auto& row : kCases) {
    const int width = row.settings.scaled ? 2 : 1;
    // Filled with index 2, the blue entry of the palette set below.
    const SurfacePtr dst = surfaceOf(KIV_PIXELFORMAT_INDEX8, Pixels(width, 2));
    const PalettePtr palette(KIV_AllocPalette(4));
    ASSERT_EQ(KIV_SetSurfacePalette(dst.get(), palette.get()), 0);
    setColors(dst, {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {128, 0, 128, 255}});
    apply(row.settings, src.get());
    ASSERT_EQ(KIV_UpperBlitScaled(src.get(), nullptr, dst.get(), nullptr), 0) << KIV_GetError();
    EXPECT_EQ(pixelsOf(dst), Pixels(width, row.result)) << "row " << &row - kCases;
  }
}

}  // namespace
}  // namespace kiv::test
