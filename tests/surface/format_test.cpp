/*
 * Tests pixel formats, palettes and gamma ramps: codes against their masks in both directions,
 * colours against pixel values, and the sharing and counting of the objects behind them.
 * describe() and channelsOf() turn the library's output parameters into values that can be
 * compared whole, which lets most tests run through a table of cases. Format objects for direct
 * colours are shared through a cache, which is why reference counts, leaks and threads are tested
 * along with the arithmetic.
 */
#include <array>
#include <thread>

#include "fixtures.h"
#include "surface/palette.h"
#include "surface/pixel.h"

namespace kiv::test {
namespace {

using Channels = std::array<uint8_t, 4>;

std::pair<int, ChannelMasks> describe(KIV_PixelFormatEnum code) {
  // Starts at -1 to tell a refused code from KIV_PIXELFORMAT_UNKNOWN, which succeeds with 0 bits.
  std::pair<int, ChannelMasks> result = {-1, {}};
  auto& [bits, masks] = result;
  KIV_PixelFormatEnumToMasks(code, &bits, &masks.r, &masks.g, &masks.b, &masks.a);
  return result;
}

Channels channelsOf(uint32_t pixel, const KIV_PixelFormat* format) {
  Channels color;
  KIV_GetRGBA(pixel, format, &color[0], &color[1], &color[2], &color[3]);
  return color;
}

TEST(Formats, CodesGiveTheirMasks) {
  // Channels left out have a mask of 0. Masks apply to the pixel read as a little-endian number,
  // so RGB24, whose first byte is red, has red in the lowest bits.
  const std::tuple<KIV_PixelFormatEnum, int, ChannelMasks> kCases[] = {
      {KIV_PIXELFORMAT_UNKNOWN, 0, {}},
      {KIV_PIXELFORMAT_INDEX4LSB, 4, {}},
      {KIV_PIXELFORMAT_RGB332, 8, {0xE0, 0x1C, 0x03}},
      {KIV_PIXELFORMAT_BGR444, 12, {0x000F, 0x00F0, 0x0F00}},
      {KIV_PIXELFORMAT_RGB555, 15, {0x7C00, 0x03E0, 0x001F}},
      {KIV_PIXELFORMAT_ABGR1555, 16, {0x001F, 0x03E0, 0x7C00, 0x8000}},
      {KIV_PIXELFORMAT_BGRA5551, 16, {0x003E, 0x07C0, 0xF800, 0x0001}},
      {KIV_PIXELFORMAT_RGBA4444, 16, {0xF000, 0x0F00, 0x00F0, 0x000F}},
      {KIV_PIXELFORMAT_BGR565, 16, {0x001F, 0x07E0, 0xF800}},
      {KIV_PIXELFORMAT_RGB24, 24, {0x0000FF, 0x00FF00, 0xFF0000}},
      {KIV_PIXELFORMAT_RGBX8888, 32, {0xFF000000, 0x00FF0000, 0x0000FF00}},
      {KIV_PIXELFORMAT_BGRX8888, 32, {0x0000FF00, 0x00FF0000, 0xFF000000}},
      {KIV_PIXELFORMAT_ARGB2101010, 32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
  };
  for (const auto& [code, bits, masks] : kCases) EXPECT_EQ(describe(code), std::pair(bits, masks)) << std::hex << code;

  EXPECT_FAILS(describe(KIV_PIXELFORMAT_YV12).first, -1, "FOURCC pixel formats are not supported");
  // The bit count is still delivered here, although the masks cannot be.
  EXPECT_FAILS(describe(0x16392004).first, 32, "Unknown pixel format");
  EXPECT_FAILS(KIV_AllocFormat(0x16062004), nullptr, "Unknown pixel format");
  EXPECT_STREQ(KIV_GetPixelFormatName(0x2053454F), "KIV_PIXELFORMAT_EXTERNAL_OES");
  EXPECT_STREQ(KIV_GetPixelFormatName(0x16362001), "KIV_PIXELFORMAT_UNKNOWN");
}

TEST(Formats, MasksGiveTheirCodes) {
  for (const KIV_PixelFormatEnum code : kSurfaceFormats) {
    // Both bit orders of an indexed format give the same count and no masks, so the way back can
    // lead to only one of them, the MSB one.
    if (isIndexed(code) && pixelOrder(code) == KIV_BITMAPORDER_LSB) continue;
    const auto [bits, masks] = describe(code);
    EXPECT_EQ(KIV_MasksToPixelFormatEnum(bits, masks.r, masks.g, masks.b, masks.a), code);
  }
  // Without masks the bit count picks a default. With 15 or 16 bits the masks outrank the count:
  // 565 masks given with 15 bits still mean RGB565. With 24 bits a red mask of 0xFF is enough,
  // whatever the others hold, while 0x123 fits nothing.
  const std::tuple<int, ChannelMasks, KIV_PixelFormatEnum> kOddCases[] = {
      {12, {}, KIV_PIXELFORMAT_RGB444},
      {15, {}, KIV_PIXELFORMAT_RGB555},
      {16, {}, KIV_PIXELFORMAT_RGB565},
      {24, {}, KIV_PIXELFORMAT_BGR24},
      {32, {0, 1, 2, 3}, KIV_PIXELFORMAT_RGB888},
      {15, {0xF800, 0x7E0, 0x1F}, KIV_PIXELFORMAT_RGB565},
      {16, {0x7C00, 0x3E0, 0x1F}, KIV_PIXELFORMAT_RGB555},
      {16, {0x3F, 0x7C0, 0xF800}, KIV_PIXELFORMAT_RGB565},
      {24, {0xFF, 1, 2, 3}, KIV_PIXELFORMAT_RGB24},
      {16, {0xF00, 0xF0, 0xF}, KIV_PIXELFORMAT_UNKNOWN},
      {24, {0x123}, KIV_PIXELFORMAT_UNKNOWN},
      {0, {}, KIV_PIXELFORMAT_UNKNOWN},
  };
  for (const auto& [bits, masks, code] : kOddCases) {
    EXPECT_EQ(KIV_MasksToPixelFormatEnum(bits, masks.r, masks.g, masks.b, masks.a), code) << bits << " " << masks.r;
  }
}

TEST(Formats, ObjectsAreSharedUnlessIndexed) {
  const LeakCheck leaks;
  const FormatPtr direct[] = {FormatPtr(KIV_AllocFormat(KIV_PIXELFORMAT_RGB565)),
                              FormatPtr(KIV_AllocFormat(KIV_PIXELFORMAT_RGB565))};
  EXPECT_EQ(direct[0].get(), direct[1].get());
  EXPECT_EQ(direct[0]->ref_count, 2);
  // Green has 6 bits above the 5 of blue, so it is shifted by 5 and loses 8 - 6 = 2. A channel
  // that is absent loses all 8.
  EXPECT_EQ(std::tuple(direct[0]->g_shift, direct[0]->g_loss, direct[0]->a_shift, direct[0]->a_loss),
            std::tuple(5, 2, 0, 8));
  // Both temporaries live until the end of the statement, so the addresses cannot match through
  // reuse. An indexed format carries a palette of its own and cannot be shared.
  EXPECT_NE(FormatPtr(KIV_AllocFormat(KIV_PIXELFORMAT_INDEX8)).get(),
            FormatPtr(KIV_AllocFormat(KIV_PIXELFORMAT_INDEX8)).get());
}

TEST(Formats, ThreadsShareTheCache) {
  const LeakCheck leaks;
  // Declared after the leak check, so the threads are joined by their destructors before it ends.
  std::array<std::jthread, 4> threads;
  for (std::jthread& thread : threads) {
    thread = std::jthread([] {
      for (int round = 0; round < 20; ++round) {
        // Each surface is dropped at once, so formats enter and leave the cache while other
        // threads look them up.
        for (const KIV_PixelFormatEnum code : kSurfaceFormats) EXPECT_EQ(makeSurface(1, 1, code)->format->format, code);
      }
    });
  }
}

TEST(Formats, MapColorsBothWays) {
  // Mapping cuts low bits off: 15, 11, 8 in RGB565 become 1, 2, 1, which is 0x0800 + 0x0040 + 1 =
  // 0x0841. The way back scales to the full range and truncates: 2 of 7 in RGB332 gives 510 / 7 =
  // 72.
  const std::tuple<KIV_PixelFormatEnum, Channels, uint32_t, Channels> kCases[] = {
      {KIV_PIXELFORMAT_RGB565, {15, 11, 8, 3}, 0x0841, {8, 8, 8, 255}},
      {KIV_PIXELFORMAT_RGB332, {0x5F, 0xFF, 0x40, 0}, 0x5D, {72, 255, 85, 255}},
      {KIV_PIXELFORMAT_RGBA5551, {255, 0, 0, 127}, 0xF800, {255, 0, 0, 0}},
      {KIV_PIXELFORMAT_BGRA8888, {1, 2, 3, 4}, 0x03020104, {1, 2, 3, 4}},
      {KIV_PIXELFORMAT_ARGB2101010, {255, 0, 1, 128}, 0x7FF00007, {255, 0, 1, 85}},
  };
  for (const auto& [code, color, pixel, back] : kCases) {
    const FormatPtr format(KIV_AllocFormat(code));
    EXPECT_EQ(KIV_MapRGBA(format.get(), color[0], color[1], color[2], color[3]), pixel);
    // Without an alpha argument the colour is opaque: 0x03020104 becomes 0x030201FF. Formats
    // without alpha have a mask of 0 and give the same pixel.
    EXPECT_EQ(KIV_MapRGB(format.get(), color[0], color[1], color[2]), pixel | format->a_mask);
    EXPECT_EQ(channelsOf(pixel, format.get()), back);
  }
  EXPECT_FAILS(KIV_MapRGB(nullptr, 1, 2, 3), 0u, invalid("format"));
}

TEST(Palettes, MapToTheFirstNearestEntry) {
  const SurfacePtr surface = makeSurface(1, 1, KIV_PIXELFORMAT_INDEX2MSB);
  setColors(surface, {{0, 0, 0, 255}, {90, 0, 0, 255}, {110, 0, 0, 255}, {100, 0, 0, 0}});
  // Entries 1 and 2 are both 10 away, and the first wins. Entry 3 has the exact colour but alpha
  // 0, which counts as a distance of 255.
  EXPECT_EQ(KIV_MapRGB(surface->format, 100, 0, 0), 1u);
  // Alpha weighs as much as a colour: entry 3 is at 10 * 10 + 9 * 9 = 181, entry 2 at 246 * 246 =
  // 60516.
  EXPECT_EQ(KIV_MapRGBA(surface->format, 110, 0, 0, 9), 3u);
  EXPECT_EQ(channelsOf(2, surface->format), (Channels{110, 0, 0, 255}));
  // An index past the four entries gives zero in each channel, alpha included.
  EXPECT_EQ(channelsOf(4, surface->format), Channels{});
}

TEST(Palettes, TakeOnlyTheColorsThatFit) {
  // Zeroed colours have alpha 0 and fresh entries do not, so counting zero alphas counts the
  // copied ones.
  const std::vector<KIV_Color> black(10);
  const std::tuple<int, int, int, int> kCases[] = {
      // first, count, result, colours copied
      {0, 8, 0, 8}, {6, 10, -1, 2}, {8, 0, 0, 0}, {-1, 2, -1, 0}, {9, 1, -1, 0}, {2, -3, -1, 0}, {INT_MIN, 1, -1, 0}};
  for (const auto& [first, count, result, copied] : kCases) {
    const PalettePtr palette(KIV_AllocPalette(8));
    // The next step wraps around, and has to pass over 0 to 1. It is taken even when no colour is
    // copied.
    palette->version = UINT32_MAX;
    EXPECT_FAILS(KIV_SetPaletteColors(palette.get(), black.data(), first, count), result, "");
    EXPECT_EQ(std::ranges::count(colorsOf(*palette), 0, &KIV_Color::a), copied) << first;
    EXPECT_EQ(palette->version, 1u);
  }
  EXPECT_FAILS(KIV_AllocPalette(0), nullptr, invalid("ncolors"));
}

TEST(Palettes, MustFitTheirFormat) {
  const LeakCheck leaks;
  const PalettePtr palette(KIV_AllocPalette(17));
  const FormatPtr small(KIV_AllocFormat(KIV_PIXELFORMAT_INDEX4MSB));
  EXPECT_FAILS(KIV_SetPixelFormatPalette(small.get(), palette.get()), -1,
               "KIV_SetPixelFormatPalette() passed a palette that doesn't match the format");
  const FormatPtr large(KIV_AllocFormat(KIV_PIXELFORMAT_ARGB8888));
  // Setting the same palette twice must not count it twice: one reference is held here and one by
  // the format.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(KIV_SetPixelFormatPalette(large.get(), palette.get()), 0);
  EXPECT_EQ(palette->ref_count, 2);
}

TEST(GammaRamp, FollowsThePowerCurve) {
  using Samples = std::array<uint16_t, 3>;
  // The curve is 65535 * (i / 256) ^ (1 / gamma), rounded: at 0.5, entry 128 gives 0.25 * 65535,
  // so 16384. Gamma 1 is a case of its own, i * 257, which reaches 65535 where the formula would
  // end at 65279.
  const std::pair<float, Samples> kCases[] = {
      {0.0f, {0, 0, 0}}, {1.0f, {257, 32896, 65535}}, {0.5f, {1, 16384, 65024}}, {2.0f, {4096, 46340, 65407}}};
  uint16_t ramp[256];
  for (const auto& [gamma, samples] : kCases) {
    KIV_CalculateGammaRamp(gamma, ramp);
    EXPECT_EQ((Samples{ramp[1], ramp[128], ramp[255]}), samples);
  }
  // Both arguments are bad, and the error is about the gamma.
  KIV_CalculateGammaRamp(-1.0f, nullptr);
  EXPECT_EQ(KIV_GetError(), invalid("gamma"));
}

}  // namespace
}  // namespace kiv::test
