/*
 * Checks conversions between YUV and RGB, and between YUV layouts, byte for byte against models
 * written here. Image hides the layout of seven YUV formats behind luma and chroma, so a test can
 * compute samples without knowing where they are stored. forEachImage runs a check over the
 * formats and a set of awkward shapes, starting from random bytes. The expected buffers begin as
 * copies of the real target, which exposes writes to padding. The conversion mode is state shared
 * through the library, so tests that depend on it set it before converting.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "support/test.h"
#include "surface/yuv/planes.h"

namespace kiv::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Format = KIV_PixelFormatEnum;

constexpr Format kYuvFormats[] = {KIV_PIXELFORMAT_YV12, KIV_PIXELFORMAT_IYUV, KIV_PIXELFORMAT_NV12,
                                  KIV_PIXELFORMAT_NV21, KIV_PIXELFORMAT_YUY2, KIV_PIXELFORMAT_UYVY,
                                  KIV_PIXELFORMAT_YVYU};

// The padding is in bytes and is added to the smallest pitch a row can have.
struct Shape {
  int w, h, padding;
};
// Odd widths and heights leave chroma samples that cover fewer pixels than usual. The wide shapes
// give loops that handle many pixels at a time both a long run and a remainder.
constexpr Shape kShapes[] = {{1, 1, 0}, {3, 3, 0}, {2, 5, 3}, {262, 2, 0}, {167, 3, 6}};

Bytes noise(size_t size) {
  // Being static, the generator carries on from call to call, so two buffers of the same size get
  // different bytes.
  static std::minstd_rand random;
  Bytes bytes(size);
  // About a quarter of the bytes are exactly 0 or 255, so that results beyond the range of a byte,
  // which have to be clamped, turn up often.
  for (uint8_t& byte : bytes) byte = random() % 4 ? random() >> 8 : random() % 2 * 255;
  return bytes;
}

// A YUV image of random bytes in a buffer of exact size, addressed by the name of its format.
struct Image {
  // A packed row stores pixels in pairs of 4 bytes, so 3 pixels take 8. The other formats add two
  // chroma planes, or one interleaved plane, with half the pitch and height rounded up: 3x3
  // without padding takes 9 + 2 * 2 * 2 = 17 bytes.
  Image(Format f, Shape s) : format(f), w(s.w), h(s.h), pitch((packed() ? (w + 1) / 2 * 4 : w) + s.padding) {
    bytes = noise(pitch * h + (packed() ? 0 : (pitch + 1) / 2 * 2 * ((h + 1) / 2)));
  }

  // The format value is itself four characters, which read in order on a little-endian machine.
  std::string name() const { return {reinterpret_cast<const char*>(&format), 4}; }
  bool packed() const { return name() == "YUY2" || name() == "UYVY" || name() == "YVYU"; }

  // Luma takes every second byte of a packed row, starting at byte 1 for UYVY and at byte 0 for
  // the other two.
  uint8_t& luma(int x, int y) { return bytes[y * pitch + (packed() ? 2 * x + (name() == "UYVY") : x)]; }

  uint8_t& chroma(char which, int x, int y) {
    // The position of the letter in the name is its offset within the 4-byte pair. YUY2 has to be
    // spelled out, since its name has no V to find.
    if (packed()) return bytes[y * pitch + x / 2 * 4 + (name() == "YUY2" ? "YUYV" : name()).find(which)];
    // Is 1 if the wanted component is stored after the other one. YV12 and NV21 put V first, so
    // there U comes second; in IYUV and NV12 it is V.
    const int second = (which == 'U') == (name() == "YV12" || name() == "NV21");
    const int half = (pitch + 1) / 2;
    // The chroma of these formats is interleaved: a row is 2 * half bytes long and holds one pair
    // for two columns of pixels.
    if (name()[0] == 'N') return bytes[pitch * h + y / 2 * 2 * half + x / 2 * 2 + second];
    return bytes[pitch * h + (second * ((h + 1) / 2) + y / 2) * half + x / 2];
  }

  // The first and last row of the pixels that share their chroma with row y.
  std::pair<int, int> rowsSharing(int y) const {
    // In the planar formats two rows share chroma, but an odd last row stands alone: with h = 3,
    // row 2 gives (2, 2). Packed rows have their own chroma.
    return packed() ? std::pair(y, y) : std::pair(y & ~1, std::min(y | 1, h - 1));
  }

  // With the unused pixel of a packed row's last macropixel.
  int columns() const { return packed() ? (w + 1) / 2 * 2 : w; }

  // Must stay ahead of pitch. Members are initialised in the order of declaration, and the pitch
  // is computed with packed(), which reads the format.
  Format format;
  int w, h, pitch;
  Bytes bytes;
};

// The check gets a fresh image and may change it. A failing ASSERT inside it returns from that
// call only, so the remaining images are still tried.
void forEachImage(const std::function<void(Image&, Shape)>& check) {
  for (const Format format : kYuvFormats) {
    for (const Shape shape : kShapes) {
      Image image(format, shape);
      SCOPED_TRACE(image.name() + " " + std::to_string(shape.w) + "x" + std::to_string(shape.h));
      check(image, shape);
    }
  }
}

uint32_t toArgb(int mode, int y, int u, int v) {
  // By mode: the luma offset, the luma factor, then the factors of V in red, U in green, V in
  // green and U in blue. The factors are in 64ths.
  constexpr int kRows[3][6] = {{0, 64, 90, -22, -46, 113}, {16, 75, 102, -25, -52, 129}, {16, 75, 115, -14, -34, 135}};
  const int* k = kRows[mode];
  // The shift rounds down, for negative sums too, and the clamp comes last. In the BT601 row zero
  // for Y, U and V gives green (-1200 + 9856) >> 6 = 135, or 0x87, while red and blue fall below
  // 0.
  const auto channel = [&](int chroma) { return std::clamp(((y - k[0]) * k[1] + chroma) >> 6, 0, 255); };
  u -= 128;
  v -= 128;
  return 0xFF000000 | channel(v * k[2]) << 16 | channel(u * k[3] + v * k[4]) << 8 | channel(u * k[5]);
}

TEST(Yuv, BecomesRgbAsTheFixedPointModelSays) {
  // Each format, and the one that holds the same bytes with its unused one set.
  const std::pair<Format, Format> targets[] = {
      {KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_RGB565},     {KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_RGB24},
      {KIV_PIXELFORMAT_RGB888, KIV_PIXELFORMAT_ARGB8888},   {KIV_PIXELFORMAT_RGBX8888, KIV_PIXELFORMAT_RGBA8888},
      {KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_ABGR8888}, {KIV_PIXELFORMAT_BGRA8888, KIV_PIXELFORMAT_BGRA8888},
      {KIV_PIXELFORMAT_RGB555, KIV_PIXELFORMAT_RGB555}};
  for (int mode = 0; mode < 3; ++mode) {
    KIV_SetYUVConversionMode(mode);
    forEachImage([&](Image& image, Shape shape) {
      std::vector<uint32_t> argb;
      for (int y = 0; y < image.h; ++y) {
        for (int x = 0; x < image.w; ++x)
          argb.push_back(toArgb(mode, image.luma(x, y), image.chroma('U', x, y), image.chroma('V', x, y)));
      }
      for (const auto& [format, twin] : targets) {
        // The low byte of these RGB format values is the number of bytes per pixel.
        const int pitch = image.w * static_cast<int>(format & 0xFF) + shape.padding;
        Bytes actual = noise(pitch * image.h);
        // Both buffers start from the same noise, so the comparison also covers the padding at the
        // ends of the rows.
        Bytes expected = actual;
        // The model's opaque pixels are brought into the target layout by the library's RGB
        // conversion. Going to the twin sets the byte that RGB888 and RGBX8888 leave unused, as
        // the YUV conversion is expected to do.
        KIV_ConvertPixels(image.w, image.h, KIV_PIXELFORMAT_ARGB8888, argb.data(), 4 * image.w, twin, expected.data(),
                          pitch);
        ASSERT_EQ(KIV_ConvertPixels(image.w, image.h, image.format, image.bytes.data(), image.pitch, format,
                                    actual.data(), pitch),
                  0);
        ASSERT_EQ(actual, expected) << KIV_GetPixelFormatName(format) << " in mode " << mode;
      }
    });
  }
  EXPECT_EQ(toArgb(KIV_YUVCONVERSIONMODE_BT601, 0, 0, 0), 0xFF008700);
}

// Component 0, 1 or 2 (Y, U or V) of the mean of some pixels.
uint8_t fromArgb(int mode, int component, const std::vector<uint32_t>& pixels) {
  // By mode, three groups of red, green and blue factors, for Y, U and V in turn.
  constexpr float kRows[3][9] = {{0.2990f, 0.5870f, 0.1140f, -0.1687f, -0.3313f, 0.5000f, 0.5000f, -0.4187f, -0.0813f},
                                 {0.2568f, 0.5041f, 0.0979f, -0.1482f, -0.2910f, 0.4392f, 0.4392f, -0.3678f, -0.0714f},
                                 {0.1826f, 0.6142f, 0.0620f, -0.1006f, -0.3386f, 0.4392f, 0.4392f, -0.3989f, -0.0403f}};
  const auto mean = [&](int shift) {
    size_t sum = 0;
    for (const uint32_t pixel : pixels) sum += pixel >> shift & 0xFF;
    // The division is done on integers, so the mean loses its fraction before the float arithmetic
    // begins.
    return static_cast<float>(sum / pixels.size());
  };
  const float* k = kRows[mode] + 3 * component;
  // The nesting of the fused operations is part of the model, because a different order can round
  // differently and the bytes must match exactly. Pure red in JPEG mode gives 76.245 + 0.5, cut to
  // 76.
  const int t = static_cast<int>(fmaf(k[2], mean(0), fmaf(k[0], mean(16), k[1] * mean(8))) + 0.5f);
  // Chroma can pass the top: pure blue in mode 0 gives 127.5 + 0.5 + 128 = 256, clamped to 255.
  // Luma needs no clamp, since its factors add up to at most 1 in mode 0 and, with the offset of
  // 16, to about 235 in the others.
  return component == 0 ? t + (mode == 0 ? 0 : 16) : std::clamp(t + 128, 0, 255);
}

TEST(Yuv, ComesFromRgbAsTheFloatModelSays) {
  for (int mode = 0; mode < 3; ++mode) {
    KIV_SetYUVConversionMode(mode);
    forEachImage([&](Image& image, Shape shape) {
      // The last mode also goes through the stop-over for other source formats.
      const Format format = mode == 2 ? KIV_PIXELFORMAT_RGB888 : KIV_PIXELFORMAT_ARGB8888;
      const int pitch = 4 * image.w + shape.padding;
      const Bytes rgb = noise(pitch * image.h);
      const auto pixel = [&](int x, int y) {
        uint32_t value;
        // The spare pixel at the end of an odd packed row repeats the last real one. The top byte
        // of the value is noise, which the model ignores.
        std::memcpy(&value, &rgb[y * pitch + 4 * std::min(x, image.w - 1)], 4);
        return value;
      };
      Image expected = image;
      for (int y = 0; y < image.h; ++y) {
        const auto [top, bottom] = image.rowsSharing(y);
        for (int x = 0; x < image.columns(); ++x) {
          std::vector<uint32_t> block;
          for (int row = top; row <= bottom; ++row) {
            // Collects the pixels that share a chroma sample: up to 2x2 for planar formats and 2x1
            // for packed ones, cut off at the right and lower edges. In a 3x3 planar image the
            // last sample comes from a single pixel.
            for (int column = x & ~1; column <= std::min(x | 1, image.w - 1); ++column)
              block.push_back(pixel(column, row));
          }
          expected.luma(x, y) = fromArgb(mode, 0, {pixel(x, y)});
          expected.chroma('U', x, y) = fromArgb(mode, 1, block);
          expected.chroma('V', x, y) = fromArgb(mode, 2, block);
        }
      }
      ASSERT_EQ(
          KIV_ConvertPixels(image.w, image.h, format, rgb.data(), pitch, image.format, image.bytes.data(), image.pitch),
          0);
      ASSERT_EQ(image.bytes, expected.bytes) << "mode " << mode;
    });
  }
  EXPECT_EQ(fromArgb(KIV_YUVCONVERSIONMODE_JPEG, 0, {0xFF0000}), 76);
  EXPECT_EQ(fromArgb(KIV_YUVCONVERSIONMODE_BT601, 1, {0x0000FF}), 240);
}

void copySamples(Image& from, Image& to) {
  for (int y = 0; y < to.h; ++y) {
    const auto [top, bottom] = to.rowsSharing(y);
    for (int x = 0; x < to.columns(); ++x) {
      // A planar source of odd width has no spare pixel, so a packed target repeats the last
      // column.
      to.luma(x, y) = from.luma(std::min(x, from.columns() - 1), y);
      // From packed to planar, the chroma of two rows is averaged and rounded down: 10 and 13 give
      // 11. In the other directions both terms are the same sample, so it is copied unchanged.
      for (const char which : {'U', 'V'})
        to.chroma(which, x, y) = (from.chroma(which, x, top) + from.chroma(which, x, bottom)) / 2;
    }
  }
}

TEST(Yuv, ChangesLayoutBetweenBuffersAndInPlace) {
  forEachImage([](Image& from, Shape shape) {
    for (const Format format : kYuvFormats) {
      // The second padding makes the pitches differ even between equal formats, which rules out
      // copying the buffer as one block.
      for (const int padding : {shape.padding, shape.padding + 5}) {
        Image to(format, {shape.w, shape.h, padding});
        const auto convert = [&](const Bytes& source) {
          return KIV_ConvertPixels(to.w, to.h, from.format, source.data(), from.pitch, format, to.bytes.data(),
                                   to.pitch);
        };
        Image expected = to;
        copySamples(from, expected);
        ASSERT_EQ(convert(from.bytes), 0);
        ASSERT_EQ(to.bytes, expected.bytes) << to.name();

        // Source and target now share a buffer, which has to hold the larger of the two layouts.
        to.bytes.resize(std::max(to.bytes.size(), from.bytes.size()));
        std::ranges::copy(from.bytes, to.bytes.begin());
        if (from.packed() != to.packed()) {
          EXPECT_FAILS(convert(to.bytes), -1, "Can't change YUV plane types in-place");
          continue;
        }
        // Has to follow the copy, so that it holds the source bytes which the conversion leaves
        // alone. The samples are still read from the separate image, which the conversion in place
        // cannot overwrite.
        expected = to;
        copySamples(from, expected);
        ASSERT_EQ(convert(to.bytes), 0);
        ASSERT_EQ(to.bytes, expected.bytes) << to.name() << " in place";
      }
    }
  });
}

TEST(Yuv, TheAutomaticModeGoesByHeight) {
  // Read before the test sets a mode, so this needs the library to start out in BT601.
  EXPECT_EQ(KIV_GetYUVConversionMode(), KIV_YUVCONVERSIONMODE_BT601);
  KIV_SetYUVConversionMode(KIV_YUVCONVERSIONMODE_AUTOMATIC);
  // The switch comes just above 576 rows, whatever the width. With Y, U and V all 100, the two
  // modes give red values of 53 and 48, so the last pixel tells which one was used.
  for (const auto& [height, mode] : {std::pair(576, 1), std::pair(577, 2)}) {
    EXPECT_EQ(KIV_GetYUVConversionModeForResolution(9999, height), mode);
    const Bytes yuv(4 * height, 100);
    std::vector<uint32_t> argb(height);
    KIV_ConvertPixels(1, height, KIV_PIXELFORMAT_YUY2, yuv.data(), 4, KIV_PIXELFORMAT_ARGB8888, argb.data(), 4);
    EXPECT_EQ(argb.back(), toArgb(mode, 100, 100, 100));
  }
}

TEST(Yuv, RefusesBeforeWriting) {
  const Format external = 0x2053454F;
  const std::string external_name = KIV_GetPixelFormatName(external);
  // An empty error means that the call succeeds with nothing to do, as for widths of 0 and below.
  // A YUY2 row of 3 pixels needs 8 bytes, so a pitch of 7 is one short. The RGB555 and RGB565 rows
  // need an intermediate image, which cannot be had at a width of 1 << 30.
  const struct {
    Format from, to;
    int width, pitch, mode;
    std::string error;
  } cases[] = {
      {KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_RGB565, 3, 16, 7, "Unexpected YUV conversion mode"},
      {KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_NV12, 3, 16, -1, "Unexpected YUV conversion mode"},
      {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_YUY2, 3, 7, 1,
       "Destination pitch is too small, expected at least 8\n"},
      {external, KIV_PIXELFORMAT_RGB565, 3, 16, 1, "GetYUVPlanes(): Unsupported YUV format: " + external_name},
      {KIV_PIXELFORMAT_ARGB8888, external, 3, 16, 1, "Unsupported YUV destination format: " + external_name},
      {external, external, 3, 16, 1, "KIV_ConvertPixels_YUV_to_YUV_Copy: Unsupported YUV format: " + external_name},
      {KIV_PIXELFORMAT_YV12, external, 3, 16, 1,
       "KIV_ConvertPixels_YUV_to_YUV: Unsupported YUV conversion: KIV_PIXELFORMAT_YV12 -> " + external_name},
      {KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_RGB555, 1 << 30, 16, 1, kOutOfMemory},
      {KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_NV12, 1 << 30, 16, 1, kOutOfMemory},
      {KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_RGB555, -3, 16, 1, ""},
      {KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_YUY2, 0, 16, 1, ""},
  };
  const LeakCheck leaks;
  const Bytes source = noise(64);
  for (const auto& c : cases) {
    KIV_SetYUVConversionMode(c.mode);
    Bytes target(64, 9);
    EXPECT_FAILS(KIV_ConvertPixels(c.width, 2, c.from, source.data(), 16, c.to, target.data(), c.pitch),
                 c.error.empty() ? 0 : -1, c.error);
    // The target must be untouched after refusals and empty conversions alike, so the checks have
    // to come before the first write.
    EXPECT_EQ(target, Bytes(64, 9));
  }
}

TEST(Yuv, PlanesMayLieGigabytesApart) {
  const Bytes pixels(1);
  // Only addresses are computed and nothing is read through them, so a single byte is enough as a
  // base. Offsets held in 32 bits would overflow from the third row on.
  const auto planes = GetYUVPlanes(8, KIV_PIXELFORMAT_IYUV, pixels.data(), 1 << 30);
  EXPECT_EQ(planes->row(7).y - pixels.data(), 7L << 30);
  EXPECT_EQ(planes->first.u - pixels.data(), 8L << 30);
  // U takes 4 rows at half the pitch, which is 2 << 30 bytes, and V follows it directly.
  EXPECT_EQ(planes->first.v - pixels.data(), 10L << 30);
}

TEST(Yuv, SizesRoundTheChromaUp) {
  // Gives nothing if the call fails, so a refusal cannot be mistaken for a size of 0.
  const auto measure = [](Format format, int w, int h) {
    std::pair<size_t, size_t> size_and_pitch;
    return KIV_CalculateYUVSize(format, w, h, &size_and_pitch.first, &size_and_pitch.second) == 0
               ? std::optional(size_and_pitch)
               : std::nullopt;
  };
  EXPECT_EQ(measure(KIV_PIXELFORMAT_YV12, 3, 3), std::pair(17ul, 3ul));
  EXPECT_EQ(measure(KIV_PIXELFORMAT_YUY2, 3, 3), std::pair(24ul, 8ul));
  // Rounding this width up gives 2^31 pixels at 2 bytes each. The addition and the products have
  // to be done in 64 bits.
  EXPECT_EQ(measure(KIV_PIXELFORMAT_UYVY, INT32_MAX, 2), std::pair(1ul << 33, 1ul << 32));
  EXPECT_FALSE(measure(KIV_PIXELFORMAT_NV12, -1, 3));
  EXPECT_FALSE(measure(KIV_PIXELFORMAT_RGB565, 3, 3));
}

}  // namespace
}  // namespace kiv::test
