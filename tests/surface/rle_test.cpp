// The streams of run-length surfaces, and every way into that state and out of it. What runs draw is checked with the
// other routines.
#include "fixtures.h"
#include "surface/blit/map.h"

namespace kiv::test {
namespace {

constexpr KIV_PixelFormatEnum kXrgb = KIV_PIXELFORMAT_RGB888;
constexpr KIV_PixelFormatEnum kArgb = KIV_PIXELFORMAT_ARGB8888;
// Small enough to be an index as well, since the same key serves every format here.
constexpr uint32_t kKey = 9;

using Bytes = std::vector<uint8_t>;

// The flag alone only asks for runs; the missing pixels show that the stream has taken their
// place.
bool isHeldAsRuns(const SurfacePtr& surface) { return (surface->flags & KIV_SURFACE_RLE) && !surface->pixels; }

Bytes streamOf(const SurfacePtr& surface, size_t offset, size_t size) {
  return {&surface->map->stream[offset], &surface->map->stream[offset] + size};
}

// A source that has been drawn onto its destination once.
struct Encoded {
  // The surface is keyed with the run-length flag, and the drawing that follows leaves it as runs.
  // A destination format of 0 stands for the source's own.
  Encoded(KIV_PixelFormatEnum format, const Pixels& pixels, int rows = 1, KIV_PixelFormatEnum dst_format = 0)
      : src(surfaceOf(format, pixels, rows)), dst(makeSurface(src->w, rows, dst_format ? dst_format : format)) {
    KIV_SetColorKey(src.get(), KIV_SURFACE_RLE, kKey);
    EXPECT_EQ(blitAll(src, dst), 0);
    EXPECT_TRUE(isHeldAsRuns(src));
  }

  // Clears the destination first, so pixels that the runs skip read as 0.
  Pixels redraw() const {
    KIV_FillRect(dst.get(), nullptr, 0);
    EXPECT_EQ(blitAll(src, dst), 0);
    return pixelsOf(dst);
  }

  // The order matters: dst takes its width from src, and the leak check, built first, is destroyed
  // after both surfaces.
  const LeakCheck leaks;
  const SurfacePtr src;
  const SurfacePtr dst;
};

TEST(RunStreams, EndAfterTheLastVisibleRow) {
  const Encoded image(kXrgb, {kKey, 1, kKey, kKey, kKey, kKey}, 2);
  EXPECT_EQ(streamOf(image.src, 0, 16), (Bytes{1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // The second row holds nothing but the key, so the stream has already ended there. Drawing that
  // row must stop at the end and leave the destination as it was.
  KIV_Rect beyond = {0, 1, 3, 1};
  EXPECT_EQ(KIV_UpperBlit(image.src.get(), &beyond, image.dst.get(), nullptr), 0);
  EXPECT_EQ(pixelsOf(image.dst), (Pixels{0, 1, 0, 0, 0, 0}));
}

TEST(RunStreams, SplitLongCounts) {
  // Both runs are 300 pixels long, more than one byte can count, and so are split into 255 and 45.
  // The two bytes of 0x0707 are equal, so their order does not matter.
  Pixels pixels(300, kKey);
  pixels.resize(600, 0x0707);
  const Encoded image(KIV_PIXELFORMAT_RGB565, pixels);
  EXPECT_EQ(streamOf(image.src, 0, 5), (Bytes{255, 0, 45, 255, 7}));
  EXPECT_EQ(streamOf(image.src, 513, 4), (Bytes{7, 0, 45, 7}));
}

TEST(RunStreams, AlignTranslucentWordsForSixteenBits) {
  // One pixel of each kind: translucent, opaque and fully transparent.
  const Encoded image(kArgb, {0x80FFFFFF, 0xFF0000FF, 0}, 1, KIV_PIXELFORMAT_RGB565);
  EXPECT_EQ(streamOf(image.src, 28, 22),
            (Bytes{1, 1, 0x1F, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0x1F, 0xFA, 0xE0, 0x07, 2, 0, 0, 0, 0, 0}));
}

TEST(RunStreams, DecodeToThePixelsTheyWereMadeOf) {
  for (const KIV_PixelFormatEnum format : {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_BGR888}) {
    Pixels pixels;
    for (const int length : {1, 1, 255, 255, 256, 510, 70000, 70000, 3, 1}) {
      // Each length starts the other kind of run, beginning with visible pixels. The lengths lie
      // around 255 and its double, and 70000 is more than 16 bits can count.
      pixels.resize(pixels.size() + length, pixels.empty() || pixels.back() == kKey ? 200 : kKey);
    }
    EXPECT_EQ(pixelsOf(Encoded(format, pixels).src), pixels);
  }
  Pixels pixels = {0x00123456, 0xFF123456, 0x01FFFFFF};
  pixels.resize(70000, 0x85123456);
  const Encoded exact(kArgb, pixels, 1, KIV_PIXELFORMAT_BGR888);
  // A fully transparent pixel is skipped by the runs, so its colour is lost and it decodes to 0.
  // The one with alpha 1 has to come back whole.
  pixels[0] = 0;
  EXPECT_EQ(pixelsOf(exact.src), pixels);

  // Runs made for RGB565 keep only its precision: blue 0x56 keeps its top five bits and returns as
  // 0x52, and alpha 0x85 returns as 0x80.
  const Encoded reduced(kArgb, {0xFF123456, 0x85123456}, 1, KIV_PIXELFORMAT_RGB565);
  EXPECT_EQ(pixelsOf(reduced.src), (Pixels{0xFF103452, 0x80103452}));
}

TEST(RunLocks, NestAndEncodeAgainAtTheEnd) {
  const Encoded image(kXrgb, {1, kKey, 3});
  KIV_Surface* src = image.src.get();
  EXPECT_FAILS(KIV_FillRect(src, nullptr, 0), -1, "KIV_FillRects(): You must lock the surface");
  // Locks are counted: the first unlock leaves plain pixels, and only the second encodes them
  // again.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(KIV_LockSurface(src), 0);
  // Replaces the key pixel, so the new runs must show all three.
  setPixel(*src, 1, 0, 2);
  KIV_UnlockSurface(src);
  EXPECT_FALSE(isHeldAsRuns(image.src));
  KIV_UnlockSurface(src);
  EXPECT_TRUE(isHeldAsRuns(image.src));
  EXPECT_EQ(image.redraw(), (Pixels{1, 2, 3}));
  KIV_LockSurface(src);  // And so it is freed.
}

TEST(RunLocks, GuardTheCallersOwnPixels) {
  const LeakCheck leaks;
  uint32_t pixels[] = {1, kKey, 3};
  const SurfacePtr src(KIV_CreateRGBSurfaceWithFormatFrom(pixels, 3, 1, 0, sizeof(pixels), kXrgb));
  const SurfacePtr dst = makeSurface(3, 1, kXrgb);
  KIV_SetColorKey(src.get(), KIV_SURFACE_RLE, kKey);
  ASSERT_EQ(blitAll(src, dst), 0);
  // The buffer belongs to the caller, so the surface has a stream and still points to the pixels.
  // This is why isHeldAsRuns() is not used here.
  ASSERT_TRUE(src->map->stream);
  EXPECT_EQ(src->pixels, pixels);

  KIV_Rect first = {0, 0, 1, 1};
  EXPECT_FAILS(KIV_FillRect(src.get(), &first, 5), -1, "KIV_FillRects(): You must lock the surface");
  ASSERT_EQ(KIV_LockSurface(src.get()), 0);
  EXPECT_EQ(KIV_FillRect(src.get(), &first, 5), 0);
  KIV_UnlockSurface(src.get());
  EXPECT_EQ(blitAll(src, dst), 0);
  // The 5 shows that the stream was made anew after the unlock; the old one would still draw 1.
  EXPECT_EQ(pixelsOf(dst), (Pixels{5, 0, 3}));
}

TEST(RunLocks, KeepThePixelsThroughBlitsAndConversions) {
  const Encoded image(kXrgb, {1, kKey, 3});
  KIV_Surface* src = image.src.get();
  ASSERT_EQ(KIV_LockSurface(src), 0);
  // Whoever holds the lock may keep this pointer, so neither the duplicate nor the blit may encode
  // the source and free its pixels.
  const void* pixels = src->pixels;
  EXPECT_EQ(pixelsOf(SurfacePtr(KIV_DuplicateSurface(src))), (Pixels{1, kKey, 3}));
  setPixel(*src, 0, 0, 7);
  KIV_Rect whole = boundsOf(*src);
  EXPECT_EQ(KIV_LowerBlit(src, &whole, image.dst.get(), &whole), 0);
  EXPECT_EQ(pixelsOf(image.dst), (Pixels{7, 0, 3}));
  EXPECT_EQ(src->pixels, pixels);
  KIV_UnlockSurface(src);
  EXPECT_TRUE(isHeldAsRuns(image.src));
}

TEST(RunLocks, SurviveALackOfMemoryEitherWay) {
  const Encoded image(kXrgb, {1, kKey, 3});
  KIV_Surface* src = image.src.get();
  const SurfacePtr other = makeSurface(3, 1, kXrgb);
  {
    // Inside this block whatever needs the pixels back fails, yet the runs must stay whole, as the
    // redraw below shows.
    const FailingAllocation failure(1, FailingAllocation::kFromThenOn);
    EXPECT_FAILS(KIV_LockSurface(src), -1, kOutOfMemory);
    EXPECT_FAILS(blitAll(image.src, other), -1, kOutOfMemory);
    EXPECT_FAILS(KIV_SetColorKey(src, 1, 3), -1, kOutOfMemory);
    EXPECT_FAILS(KIV_SoftStretch(src, nullptr, other.get(), nullptr), -1, "Unable to lock source surface");
    EXPECT_FAILS(KIV_SoftStretch(other.get(), nullptr, src, nullptr), -1, "Unable to lock destination surface");
  }
  // A failed lock must not be counted, or the surface would stay locked for good.
  EXPECT_EQ(src->lock_count, 0);
  EXPECT_EQ(image.redraw(), (Pixels{1, 0, 3}));

  ASSERT_EQ(KIV_LockSurface(src), 0);
  {
    // This time the encoding in the unlock fails. The surface simply keeps its plain pixels and
    // can still be drawn.
    const FailingAllocation failure(1);
    KIV_UnlockSurface(src);
  }
  EXPECT_FALSE(isHeldAsRuns(image.src));
  EXPECT_EQ(image.redraw(), (Pixels{1, 0, 3}));
}

TEST(RunSurfaces, FollowANewKey) {
  const Encoded image(kXrgb, {1, kKey, 3});
  KIV_SetColorKey(image.src.get(), 1, 3);
  // The old runs skip the 9 and the new ones must skip the 3, so the pixels are first restored
  // with the old key. The 9 then shows, and the 3 leaves a 0.
  EXPECT_EQ(image.redraw(), (Pixels{1, kKey, 0}));
  EXPECT_EQ(pixelsOf(image.src), (Pixels{1, kKey, 3}));
}

TEST(RunSurfaces, ChangeTheirEncodingAfterAConversion) {
  const Pixels pixels = {0xFF000001, 0xFF000002};
  const Encoded image(kArgb, pixels);
  EXPECT_EQ(pixelsOf(SurfacePtr(KIV_DuplicateSurface(image.src.get()))), pixels);
  // Without blending, runs by alpha no longer fit, and the next drawing has to replace them with
  // runs by colour key.
  KIV_SetSurfaceBlendMode(image.src.get(), KIV_BLENDMODE_NONE);
  EXPECT_EQ(image.redraw(), pixels);
  EXPECT_EQ(image.src->map->info.flags & blit::kEncodingFlags, KIV_COPY_RLE_COLORKEY);
  EXPECT_EQ(pixelsOf(image.src), pixels);
}

TEST(RunSurfaces, CanBeDrawnOntoEvenByThemselves) {
  const Encoded image(kXrgb, {1, kKey, 3});
  const Encoded brush(kXrgb, {kKey, 5});
  EXPECT_EQ(blitAll(brush.src, image.src), 0);
  // The brush has covered the key pixel with 5 and left the first pixel alone, which this one now
  // covers with 4.
  EXPECT_EQ(blitAll(surfaceOf(kXrgb, {4}), image.src), 0);
  EXPECT_TRUE(isHeldAsRuns(image.src));
  EXPECT_EQ(image.redraw(), (Pixels{4, 5, 3}));

  KIV_Rect last = {2, 0, 1, 1};
  // Source and destination are the same runs here: the last pixel, 3, goes to the top left corner.
  EXPECT_EQ(KIV_UpperBlit(image.src.get(), &last, image.src.get(), nullptr), 0);
  EXPECT_EQ(image.redraw(), (Pixels{3, 5, 3}));
}

}  // namespace
}  // namespace kiv::test
