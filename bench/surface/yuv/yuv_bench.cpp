/*
 * Times three conversions of a 1920 x 1080 frame between YUV 4:2:0 and ARGB8888, each beside the
 * libyuv function for the same job. A common wrapper turns any converter that returns 0 on success
 * into a benchmark and hands it a new set of frames, filled with the same noise for both sides.
 * The rows register themselves as the constants are initialised, and only the two that produce
 * ARGB count toward the pixel mean.
 */
#include <libyuv.h>

#include <random>

#include "KIV_surface.h"
#include "support/row.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPixels = kWidth * kHeight;

struct Frames {
  Frames() {
    std::minstd_rand random;
    for (auto* bytes : {&yuv, &argb}) std::ranges::generate(*bytes, [&] { return random() >> 8; });
  }

  // A byte of luma per pixel and two chroma planes of a quarter the size: 2073600 * 3 / 2 =
  // 3110400 bytes.
  std::vector<uint8_t> yuv = std::vector<uint8_t>(kPixels * 3 / 2);
  std::vector<uint8_t> argb = std::vector<uint8_t>(kPixels * 4);
  // These pointers lead into the vector above, which must be declared first. A copied Frames would
  // still point into the original, so converters take it by reference.
  uint8_t* y = yuv.data();
  uint8_t* u = y + kPixels;
  uint8_t* v = u + kPixels / 4;
};

auto timed(auto convert) {
  return [=](benchmark::State& state) {
    Frames frames;
    for (auto _ : state) {
      if (convert(frames) != 0) state.SkipWithError("the conversion failed");
    }
  };
}

auto toArgb(KIV_PixelFormatEnum format) {
  return timed([=](Frames& f) {
    // KIV gets only the start of the luma plane, so the chroma must follow it directly, as Frames
    // lays it out.
    return KIV_ConvertPixels(kWidth, kHeight, format, f.y, kWidth, KIV_PIXELFORMAT_ARGB8888, f.argb.data(), 4 * kWidth);
  });
}

const bool kNv12 = kiv::bench::add({
    .name = "NV12 to ARGB8888",
    .limit = 1.5,
    .in_pixel_mean = true,
    .kiv = toArgb(KIV_PIXELFORMAT_NV12),
    .yardsticks = {{"libyuv", timed([](Frames& f) {
                      // NV12 has one plane of interleaved chroma: 960 pairs make a row of 1920
                      // bytes, hence the full pitch.
                      return libyuv::NV12ToARGB(f.y, kWidth, f.u, kWidth, f.argb.data(), 4 * kWidth, kWidth, kHeight);
                    })}},
});

const bool kIyuv = kiv::bench::add({
    .name = "IYUV to ARGB8888",
    .limit = 1.5,
    .in_pixel_mean = true,
    .kiv = toArgb(KIV_PIXELFORMAT_IYUV),
    .yardsticks = {{"libyuv", timed([](Frames& f) {
                      // Here each chroma plane stands alone, with rows of 960 bytes.
                      return libyuv::I420ToARGB(f.y, kWidth, f.u, kWidth / 2, f.v, kWidth / 2, f.argb.data(),
                                                4 * kWidth, kWidth, kHeight);
                    })}},
});

const bool kFromArgb = kiv::bench::add({
    .name = "ARGB8888 to IYUV",
    .limit = 3,
    .kiv = timed([](Frames& f) {
      return KIV_ConvertPixels(kWidth, kHeight, KIV_PIXELFORMAT_ARGB8888, f.argb.data(), 4 * kWidth,
                               KIV_PIXELFORMAT_IYUV, f.y, kWidth);
    }),
    .yardsticks = {{"libyuv", timed([](Frames& f) {
                      return libyuv::ARGBToI420(f.argb.data(), 4 * kWidth, f.y, kWidth, f.u, kWidth / 2, f.v,
                                                kWidth / 2, kWidth, kHeight);
                    })}},
});

}  // namespace
