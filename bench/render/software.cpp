// Whole calls of the software renderer on a 1920 x 1080 frame, beside pixman's "over".
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "KIV.h"
#include "support/row.h"
#include "surface/surface.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSpriteSize = 64;
constexpr double kLimit = 1.25;

using Image = kiv::Handle<pixman_image_t, pixman_image_unref>;

kiv::SurfacePtr makeFrame() {
  kiv::SurfacePtr frame = kiv::makeSurface(kWidth, kHeight, KIV_PIXELFORMAT_ARGB8888);
  KIV_FillRect(frame.get(), nullptr, 0xFF336699);
  return frame;
}

// The image borrows the pixels, so their owner must outlive it; callers declare the owner first.
// The stride of 4 * w requires rows without padding.
Image imageOver(void* pixels, int w, int h) {
  return Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, static_cast<uint32_t*>(pixels), 4 * w));
}

// A disc with an opaque core, a wide soft rim and clear corners.
std::vector<uint32_t> spritePixels(bool premultiplied) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      // The centre lies between pixels, at 31.5. Alpha is 255 up to a radius of about 16, where 16
      // * (32 - 16) = 256 is clamped, then falls by 16 per pixel to 0 at radius 32. The corners,
      // some 44 away, would be negative without the clamp.
      const auto alpha = static_cast<uint32_t>(std::clamp(16 * (32 - std::hypot(x - 31.5, y - 31.5)), 0.0, 255.0));
      // Pixman's "over" expects colour already multiplied by alpha, while KIV's blend mode gets it
      // straight. At alpha 128 the channel value 200 becomes 200 * 128 / 255 = 100.
      const auto channel = [&](uint32_t value) { return premultiplied ? value * alpha / 255 : value; };
      pixels.push_back(alpha << 24 | channel(4 * x) << 16 | channel(4 * y) << 8 | channel(200));
    }
  }
  return pixels;
}

std::vector<KIV_Rect> spritePlaces() {
  // The fixed seed gives both contenders the same places in the same order.
  std::minstd_rand random(1);
  std::vector<KIV_Rect> places(1000);
  for (KIV_Rect& place : places) {
    // x is at most 1855 and y at most 1015, so a sprite of 64 pixels lies wholly inside the frame
    // and is not clipped.
    place = {static_cast<int>(random() % (kWidth - kSpriteSize)), static_cast<int>(random() % (kHeight - kSpriteSize)),
             kSpriteSize, kSpriteSize};
  }
  return places;
}

// Members are destroyed in reverse order, so the renderer goes before the frame it draws into.
// Keep the frame first.
struct Stage {
  kiv::SurfacePtr frame = makeFrame();
  kiv::Handle<KIV_Renderer, KIV_DestroyRenderer> renderer{KIV_CreateSoftwareRenderer(frame.get())};
};

template <class Draw>
void timeWarmFrames(benchmark::State& state, Draw draw) {
  // The first draw does two jobs: it reports a failure before any timing, and it makes the
  // allocations that later frames must not repeat. The results of the timed draws are not looked
  // at.
  if (!draw()) return state.SkipWithError(KIV_GetError());
  const kiv::test::AllocationCounter allocations;
  for (auto _ : state) draw();
  if (allocations.count() != 0) state.SkipWithError("a warm frame allocated");
}

void kivFill(benchmark::State& state) {
  const Stage stage;
  KIV_SetRenderDrawBlendMode(stage.renderer.get(), KIV_BLENDMODE_BLEND);
  KIV_SetRenderDrawColor(stage.renderer.get(), 255, 128, 0, 128);
  timeWarmFrames(state, [&] { return KIV_RenderFillRect(stage.renderer.get(), nullptr) == 0; });
}

void pixmanFill(benchmark::State& state) {
  const kiv::SurfacePtr frame = makeFrame();
  const Image target = imageOver(frame->pixels, kWidth, kHeight);
  // The colour 255, 128, 0 at alpha 128, premultiplied by hand: 255 becomes 0x80 and 128 becomes
  // 0x40. Pixman's channels have 16 bits, so each byte is doubled, 0x80 to 0x8080.
  const pixman_color_t premultiplied = {0x8080, 0x4040, 0, 0x8080};
  const Image color(pixman_image_create_solid_fill(&premultiplied));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, color.get(), nullptr, target.get(), 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  }
}

void kivSprites(benchmark::State& state) {
  const Stage stage;
  KIV_Renderer* renderer = stage.renderer.get();
  KIV_Texture* sprite =
      KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ARGB8888, KIV_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize);
  // The vector of pixels is a temporary that lives until the end of this statement.
  KIV_UpdateTexture(sprite, nullptr, spritePixels(false).data(), 4 * kSpriteSize);
  KIV_SetTextureBlendMode(sprite, KIV_BLENDMODE_BLEND);
  const std::vector<KIV_Rect> places = spritePlaces();
  const auto draw_at = [&](const KIV_Rect& place) { return KIV_RenderCopy(renderer, sprite, nullptr, &place) == 0; };
  // all_of stops at the first copy that fails, which makes the warm-up draw return false and ends
  // the benchmark with KIV's error.
  timeWarmFrames(state, [&] { return std::ranges::all_of(places, draw_at); });
}

void pixmanSprites(benchmark::State& state) {
  const kiv::SurfacePtr frame = makeFrame();
  const Image target = imageOver(frame->pixels, kWidth, kHeight);
  // Declared before the sprite image, which only points into it.
  std::vector<uint32_t> pixels = spritePixels(true);
  const Image sprite = imageOver(pixels.data(), kSpriteSize, kSpriteSize);
  const std::vector<KIV_Rect> places = spritePlaces();
  for (auto _ : state) {
    for (const KIV_Rect& at : places) {
      pixman_image_composite32(PIXMAN_OP_OVER, sprite.get(), nullptr, target.get(), 0, 0, 0, 0, at.x, at.y, at.w, at.h);
    }
  }
}

const bool kAdded = kiv::bench::add({.name = "blended fill on software",
                                     .limit = kLimit,
                                     .kiv = kivFill,
                                     .yardsticks = {{"pixman", pixmanFill}}}) &&
                    kiv::bench::add({.name = "1,000 sprites on software",
                                     .limit = kLimit,
                                     .kiv = kivSprites,
                                     .yardsticks = {{"pixman", pixmanSprites}}});

}  // namespace
