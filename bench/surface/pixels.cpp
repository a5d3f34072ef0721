// Blits, conversions, a fill and stretches onto a 1920x1080 frame, beside the nearest job of pixman and of libyuv.
#include <libyuv.h>
#include <pixman.h>

#include <memory>
#include <random>

#include "support/row.h"
#include "surface/surface.h"

namespace kiv::bench {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSmallWidth = 1280;
constexpr int kSmallHeight = 720;
constexpr double kLimit = 1.5;
constexpr uint32_t kFillColor = 0xFF336699;

struct Format {
  KIV_PixelFormatEnum kiv;
  pixman_format_code_t pixman;
};

constexpr Format kArgb = {KIV_PIXELFORMAT_ARGB8888, PIXMAN_a8r8g8b8};
constexpr Format kAbgr = {KIV_PIXELFORMAT_ABGR8888, PIXMAN_a8b8g8r8};
constexpr Format kXrgb = {KIV_PIXELFORMAT_RGB888, PIXMAN_x8r8g8b8};
constexpr Format kRgb565 = {KIV_PIXELFORMAT_RGB565, PIXMAN_r5g6b5};
// The two names describe the same bytes, red first in memory: pixman names channels from the
// highest bits down, and on a little-endian machine the lowest byte comes first. libyuv calls this
// layout RAW.
constexpr Format kRgb24 = {KIV_PIXELFORMAT_RGB24, PIXMAN_b8g8r8};

using PixmanImage = Handle<pixman_image_t, pixman_image_unref>;

// Noise, as each of the three libraries sees it.
struct Image {
  // The initialisers build on one another in the order in which the members are declared: data,
  // pitch and the pixman image all come from the surface. Reordering the members would read a
  // surface that is not there yet.
  Image(Format format, int width, int height)
      : surface(makeSurface(width, height, format.kiv)),
        data(rowAt(*surface, 0)),
        pitch(surface->pitch),
        pixman(pixman_image_create_bits(format.pixman, width, height, static_cast<uint32_t*>(surface->pixels), pitch)) {
    // The default seed gives the same noise in every run.
    std::minstd_rand random;
    std::generate_n(data, pitch * height, [&] { return static_cast<uint8_t>(random() >> 8); });
    // Makes a blit a plain copy unless a row's prepare step turns blending on.
    KIV_SetSurfaceBlendMode(surface.get(), KIV_BLENDMODE_NONE);
  }

  SurfacePtr surface;
  uint8_t* data;
  int pitch;
  // Borrows the surface's pixels. As the last member it is destroyed first, before the memory
  // goes.
  PixmanImage pixman;
};

struct Frames {
  Image src;
  Image dst;
  // Stays empty, so that pixman composites without a mask, unless prepare fills it as the
  // modulated blend does.
  PixmanImage mask;
};

using Action = std::function<void(Frames&)>;

struct Job {
  const char* name;
  Format from = kArgb;
  Format to = kArgb;
  bool scales = false;
  double limit = kLimit;
  // Does nothing by default, because addRow calls it without a check and an empty std::function
  // would throw.
  Action prepare = [](Frames&) {};
  Action kiv;
  Action pixman;
  Action libyuv;
};

// All three contenders of a row work on the same memory, which is made when the first of them runs.
void addRow(const Job& job) {
  // The contenders outlive this call, so they share ownership of one slot for the frames. It
  // starts empty, which puts off the allocation until a contender of the row really runs.
  const auto shared = std::make_shared<std::unique_ptr<Frames>>();
  const auto timed = [&](const Action& action) {
    // Copies the job and the action, since the references to them are dead by the time the
    // benchmark runs.
    return [=](benchmark::State& state) {
      if (!*shared) {
        *shared = std::make_unique<Frames>(
            Frames{{job.from, job.scales ? kSmallWidth : kWidth, job.scales ? kSmallHeight : kHeight},
                   {job.to, kWidth, kHeight}});
        // Runs once per row, whichever contender comes first, so blend modes, masks and transforms
        // set here must suit all three.
        job.prepare(**shared);
      }
      // An untimed pass, so that anything set up on first use is not counted as an allocation of
      // the timed ones.
      action(**shared);
      const test::AllocationCounter allocations;
      for (auto _ : state) action(**shared);
      if (allocations.count() > 0) state.SkipWithError("a bound blit allocated");
    };
  };
  add({.name = job.name,
       .limit = job.limit,
       .in_pixel_mean = true,
       .kiv = timed(job.kiv),
       .yardsticks = {{"pixman", timed(job.pixman)}, {"libyuv", timed(job.libyuv)}}});
}

// One call serves blends and conversions alike: the formats of the two surfaces and the modes set
// by prepare decide what it has to do.
void blit(Frames& frames) { KIV_UpperBlit(frames.src.surface.get(), nullptr, frames.dst.surface.get(), nullptr); }

Action composite(pixman_op_t operation) {
  return [=](Frames& frames) {
    pixman_image_composite32(operation, frames.src.pixman.get(), frames.mask.get(), frames.dst.pixman.get(), 0, 0, 0, 0,
                             0, 0, kWidth, kHeight);
  };
}

void addBlends() {
  // One pitch serves source and destination, so both must have equally long rows.
  const auto blend_over = [](const uint8_t* src, uint8_t* dst, int pitch, int rows) {
    libyuv::ARGBBlend(src, pitch, dst, pitch, dst, pitch, kWidth, rows);
  };
  addRow({.name = "blend ARGB8888 over ARGB8888",
          .prepare = [](Frames& frames) { KIV_SetSurfaceBlendMode(frames.src.surface.get(), KIV_BLENDMODE_BLEND); },
          .kiv = blit,
          .pixman = composite(PIXMAN_OP_OVER),
          .libyuv = [=](Frames& frames) { blend_over(frames.src.data, frames.dst.data, frames.dst.pitch, kHeight); }});

  const auto modulate = [](Frames& frames) {
    KIV_SetSurfaceBlendMode(frames.src.surface.get(), KIV_BLENDMODE_BLEND);
    KIV_SetSurfaceColorMod(frames.src.surface.get(), 0xC0, 0x80, 0x40);
    KIV_SetSurfaceAlphaMod(frames.src.surface.get(), 0xA0);
    // The same factors as above in 16 bits per channel, each byte doubled: 0xC0 becomes 0xC0C0.
    const pixman_color_t tint = {0xC0C0, 0x8080, 0x4040, 0xA0A0};
    frames.mask.reset(pixman_image_create_solid_fill(&tint));
    // Lets each channel of the mask scale its own colour channel. Without it pixman would use only
    // the mask's alpha and lose the tint.
    pixman_image_set_component_alpha(frames.mask.get(), true);
  };
  const auto shade_and_blend = [=](Frames& frames) {
    // Holds a single row, 7680 bytes. Shading and blending go row by row, so the source stays
    // unchanged for the next pass and no second frame is needed.
    alignas(64) uint8_t shaded[kWidth * 4];
    for (int y = 0; y < kHeight; ++y) {
      libyuv::ARGBShade(rowAt(*frames.src.surface, y), sizeof shaded, shaded, sizeof shaded, kWidth, 1, 0xA0C08040);
      blend_over(shaded, rowAt(*frames.dst.surface, y), sizeof shaded, 1);
    }
  };
  addRow({.name = "modulated blend",
          .prepare = modulate,
          .kiv = blit,
          .pixman = composite(PIXMAN_OP_OVER),
          .libyuv = shade_and_blend});
}

// The parameter takes its type from one libyuv converter; the others passed in have the same
// signature.
void addConversion(const char* name, Format from, Format to, decltype(libyuv::ARGBToABGR)* convert) {
  addRow({.name = name,
          .from = from,
          .to = to,
          .kiv = blit,
          .pixman = composite(PIXMAN_OP_SRC),
          .libyuv = [=](Frames& frames) {
            convert(frames.src.data, frames.src.pitch, frames.dst.data, frames.dst.pitch, kWidth, kHeight);
          }});
}

void addFill() {
  const auto with_pixman = [](Frames& frames) {
    // pixman_fill wants the stride in 32-bit words, not bytes: a pitch of 7680 is passed as 1920.
    pixman_fill(static_cast<uint32_t*>(frames.dst.surface->pixels), frames.dst.pitch / 4, 32, 0, 0, kWidth, kHeight,
                kFillColor);
  };
  addRow({.name = "fill ARGB8888",
          .kiv = [](Frames& frames) { KIV_FillRect(frames.dst.surface.get(), nullptr, kFillColor); },
          .pixman = with_pixman,
          .libyuv =
              [](Frames& frames) {
                libyuv::ARGBRect(frames.dst.data, frames.dst.pitch, 0, 0, kWidth, kHeight, kFillColor);
              }});
}

void addStretch(const char* name, decltype(KIV_SoftStretch)* stretch, pixman_filter_t filter, libyuv::FilterMode mode,
                double limit) {
  const auto transform = [=](Frames& frames) {
    pixman_transform_t scale;
    // Pixman's transform leads from the destination back to the source, so enlarging takes a
    // factor below 1: 1280 / 1920, which is 43690 in 16.16 fixed point. Multiplying before
    // dividing keeps the fraction, which would otherwise be cut to 0.
    pixman_transform_init_scale(&scale, pixman_int_to_fixed(kSmallWidth) / kWidth,
                                pixman_int_to_fixed(kSmallHeight) / kHeight);
    pixman_image_set_transform(frames.src.pixman.get(), &scale);
    pixman_image_set_filter(frames.src.pixman.get(), filter, nullptr, 0);
    // At the border a bilinear filter reaches past the source. Padding repeats the edge pixel
    // there, where the default would blend in transparent black.
    pixman_image_set_repeat(frames.src.pixman.get(), PIXMAN_REPEAT_PAD);
  };
  const auto scale = [=](Frames& frames) {
    libyuv::ARGBScale(frames.src.data, frames.src.pitch, kSmallWidth, kSmallHeight, frames.dst.data, frames.dst.pitch,
                      kWidth, kHeight, mode);
  };
  addRow({.name = name,
          .scales = true,
          .limit = limit,
          .prepare = transform,
          .kiv = [=](Frames& frames) { stretch(frames.src.surface.get(), nullptr, frames.dst.surface.get(), nullptr); },
          .pixman = composite(PIXMAN_OP_SRC),
          .libyuv = scale});
}

// The lambda exists to run these calls during static initialisation; its result carries no
// information.
const bool kAdded = [] {
  addBlends();
  addConversion("ARGB8888 to ABGR8888", kArgb, kAbgr, libyuv::ARGBToABGR);
  addConversion("RGB888 to RGB565", kXrgb, kRgb565, libyuv::ARGBToRGB565);
  addConversion("RGB565 to ARGB8888", kRgb565, kArgb, libyuv::RGB565ToARGB);
  addConversion("RGB24 to ARGB8888", kRgb24, kArgb, libyuv::RAWToARGB);
  addFill();
  addStretch("nearest stretch from 1280x720", KIV_SoftStretch, PIXMAN_FILTER_NEAREST, libyuv::kFilterNone, kLimit);
  addStretch("linear stretch from 1280x720", KIV_SoftStretchLinear, PIXMAN_FILTER_BILINEAR, libyuv::kFilterBilinear,
             1.2);
  return true;
}();

}  // namespace
}  // namespace kiv::bench
