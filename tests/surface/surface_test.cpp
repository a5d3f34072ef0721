// Creating and freeing surfaces, their settings, and fills.
#include <climits>

#include "fixtures.h"
#include "surface/palette.h"

namespace kiv::test {
namespace {

KIV_BlendMode blendModeOf(const SurfacePtr& surface) {
  // Starts from a value that the tests expect nowhere, so a getter that writes nothing makes the
  // comparison fail.
  KIV_BlendMode mode = ~0u;
  KIV_GetSurfaceBlendMode(surface.get(), &mode);
  return mode;
}

TEST(Surfaces, StartZeroedWithAlignedRows) {
  // Declared first and therefore destroyed last, after the surfaces below have been freed.
  const LeakCheck leaks;
  // Rows are rounded up to a multiple of four bytes: 33 one-bit pixels need 5 bytes and get 8, and
  // 3 pixels of RGB24 need 9 and get 12. A format with alpha starts in BLEND mode, the others in
  // NONE.
  const std::tuple<KIV_PixelFormatEnum, int, int, KIV_BlendMode> kCases[] = {
      {KIV_PIXELFORMAT_INDEX1MSB, 33, 8, KIV_BLENDMODE_NONE},
      {KIV_PIXELFORMAT_RGB444, 3, 8, KIV_BLENDMODE_NONE},
      {KIV_PIXELFORMAT_RGB24, 3, 12, KIV_BLENDMODE_NONE},
      {KIV_PIXELFORMAT_RGB888, 3, 12, KIV_BLENDMODE_NONE},
      {KIV_PIXELFORMAT_ARGB1555, 2, 4, KIV_BLENDMODE_BLEND}};
  for (const auto& [format, width, pitch, mode] : kCases) {
    const SurfacePtr surface = makeSurface(width, 2, format);
    EXPECT_EQ(surface->pitch, pitch);
    EXPECT_EQ(surface->flags, KIV_SURFACE_SIMD_ALIGNED);
    EXPECT_EQ(surface->clip_rect, boundsOf(*surface));
    EXPECT_EQ(blendModeOf(surface), mode);
    EXPECT_EQ(pixelsOf(surface), Pixels(width * 2));
  }
  // Width 0, height 10 and one bit per pixel. Such a surface is valid but has no pixel memory.
  const SurfacePtr empty(KIV_CreateRGBSurface(0, 0, 10, 1, 0, 0, 0, 0));
  EXPECT_EQ(empty->pixels, nullptr);
  // The starting palette of a one-bit surface holds white at index 0 and black at index 1.
  EXPECT_EQ(KIV_MapRGB(empty->format, 0, 0, 0), 1u);
  EXPECT_EQ(KIV_MapRGB(empty->format, 255, 255, 255), 0u);
}

TEST(Surfaces, RefuseImpossibleShapes) {
  const LeakCheck leaks;
  // The first three rows fix the order of the checks. A shape that is wrong in several ways
  // reports its width first, then its height, then its format. The width of 1 << 29 needs 2^31
  // bytes per row, one more than an int can hold, and is reported as a lack of memory.
  const std::tuple<int, int, KIV_PixelFormatEnum, std::string> kCases[] = {
      {-1, -1, KIV_PIXELFORMAT_YV12, invalid("width")}, {1, -1, KIV_PIXELFORMAT_YV12, invalid("height")},
      {1, 1, KIV_PIXELFORMAT_YV12, "invalid format"},   {1 << 29, 1, KIV_PIXELFORMAT_RGB888, kOutOfMemory},
      {4, 4, 0x16362001, "Unknown pixel format"},  // 32 bits in one byte
      {4, 4, 0x16360404, "Unknown pixel format"},  // four bytes in four bits
      {4, 4, 0x14110400, "Unknown pixel format"},  // packed, below a byte
      {4, 4, 0x13000301, "Unknown pixel format"},  // indexes of three bits
      {4, 4, 0x13000804, "Unknown pixel format"},  // indexes of four bytes
  };
  for (const auto& [width, height, format, text] : kCases)
    EXPECT_FAILS(makeSurface(width, height, format).get(), nullptr, text);
  EXPECT_FAILS(KIV_CreateRGBSurface(0, 1, 1, 7, 0, 0, 0, 0), nullptr, "Unknown pixel format");

  uint32_t pixels[4];
  EXPECT_FAILS(KIV_CreateRGBSurfaceFrom(pixels, -1, 1, 7, 4, 0, 0, 0, 0), nullptr, invalid("width"));
  // Four pixels of 32 bits need 16 bytes, so 15 is one byte short. A negative pitch is refused
  // even where its size would do.
  for (const int pitch : {-16, 15}) {
    EXPECT_FAILS(KIV_CreateRGBSurfaceFrom(pixels, 4, 1, 32, pitch, 0, 0, 0, 0), nullptr, invalid("pitch"));
  }
  // A pitch of 0 passes although 15 does not. The pixels are a local array, and the flag marks
  // them as memory that the surface did not allocate.
  EXPECT_EQ(SurfacePtr(KIV_CreateRGBSurfaceFrom(pixels, 4, 9, 32, 0, 0, 0, 0, 0))->flags, KIV_SURFACE_PREALLOCATED);
}

TEST(Surfaces, CreationSurvivesEveryFailedAllocation) {
  forEachFailingAllocation([](const FailingAllocation& failure) {
    // An indexed format is used because it needs a palette besides the surface and its pixels,
    // which gives more places to fail.
    const SurfacePtr surface = makeSurface(3, 3, KIV_PIXELFORMAT_INDEX8);
    // Creation must return null exactly when an allocation failed; a half-built surface would
    // break this.
    EXPECT_EQ(!surface, failure.happened());
    if (!surface) {
      EXPECT_STREQ(KIV_GetError(), kOutOfMemory);
    }
  });
}

TEST(Surfaces, LiveWhileReferencedOrOwnedByAWindow) {
  const LeakCheck leaks;
  const SurfacePtr surface = makeSurface(1, 1, KIV_PIXELFORMAT_RGB565);
  // With a count of 2 the next free only lowers it to 1. The surface has to stay valid, because
  // the lines below still read and write it.
  ++surface->ref_count;
  KIV_FreeSurface(surface.get());
  // While this flag is set a free changes nothing, not even the count, which the last line finds
  // still at 1.
  surface->flags |= KIV_SURFACE_DONTFREE;
  KIV_FreeSurface(surface.get());
  // Must be cleared before the test ends. Otherwise the free by SurfacePtr would be ignored too
  // and the surface would leak.
  surface->flags &= ~KIV_SURFACE_DONTFREE;
  EXPECT_EQ(surface->ref_count, 1);
}

TEST(Surfaces, RememberTheirSettings) {
  const SurfacePtr owner = makeSurface(1, 1, KIV_PIXELFORMAT_INDEX4MSB);
  KIV_Surface* surface = owner.get();
  uint32_t key = 0;
  EXPECT_FAILS(KIV_GetColorKey(surface, &key), -1, "Surface doesn't have a colorkey");
  // Four-bit indexes run from 0 to 15, so 16 is the first key out of range and 15 the last that is
  // accepted.
  EXPECT_FAILS(KIV_SetColorKey(surface, 1, 16), -1, invalid("key"));
  // The flag argument does two things when it is KIV_SURFACE_RLE: it turns the key on and also
  // asks for run-length encoding, which is checked below.
  EXPECT_EQ(KIV_SetColorKey(surface, KIV_SURFACE_RLE, 15), 0);
  EXPECT_EQ(KIV_GetColorKey(surface, &key), 0);
  EXPECT_EQ(key, 15u);
  EXPECT_TRUE(KIV_HasSurfaceRLE(surface));

  uint8_t blue = 0;
  uint8_t alpha = 0;
  KIV_SetSurfaceAlphaMod(surface, 4);
  KIV_SetSurfaceColorMod(surface, 1, 2, 3);
  // Channels that the caller does not want may be null. The values 1 to 4 all differ, so a swapped
  // channel would be noticed.
  KIV_GetSurfaceColorMod(surface, nullptr, nullptr, &blue);
  KIV_GetSurfaceAlphaMod(surface, &alpha);
  EXPECT_EQ(std::tuple(blue, alpha), std::tuple(3, 4));

  KIV_SetSurfaceBlendMode(surface, KIV_BLENDMODE_MUL);
  EXPECT_EQ(blendModeOf(owner), KIV_BLENDMODE_MUL);
  EXPECT_FAILS(KIV_SetSurfaceBlendMode(surface, 3), -1, kUnsupported);
  // A refused mode does not leave the former one in place: after the error the surface is back at
  // NONE instead of MUL.
  EXPECT_EQ(blendModeOf(owner), KIV_BLENDMODE_NONE);
}

TEST(Surfaces, ReportAMissingOne) {
  const SurfacePtr some = makeSurface(1, 1, KIV_PIXELFORMAT_RGB888);
  EXPECT_FAILS(KIV_SetSurfacePalette(nullptr, nullptr), -1, invalid("KIV_SetSurfacePalette(): surface"));
  EXPECT_FAILS(KIV_SetSurfaceRLE(nullptr, 1), -1, invalid("surface"));
  // Unlike its neighbours, this call reports a missing surface by its result alone and sets no
  // error text.
  EXPECT_FAILS(KIV_SetClipRect(nullptr, nullptr), KIV_FALSE, "");
  EXPECT_FAILS(KIV_DuplicateSurface(nullptr), nullptr, invalid("surface"));
  EXPECT_FAILS(KIV_ConvertSurface(some.get(), nullptr, 0), nullptr, invalid("format"));
  EXPECT_FAILS(KIV_FillRect(nullptr, nullptr, 0), -1, invalid("KIV_FillRect(): dst"));
  EXPECT_FAILS(KIV_UpperBlit(some.get(), nullptr, nullptr, nullptr), -1, invalid("dst"));
  EXPECT_FAILS(KIV_UpperBlitScaled(nullptr, nullptr, some.get(), nullptr), -1,
               invalid("KIV_UpperBlitScaled(): src/dst"));
  EXPECT_FAILS(KIV_SoftStretch(nullptr, nullptr, some.get(), nullptr), -1, invalid("src"));
  EXPECT_FAILS(KIV_SoftStretchLinear(some.get(), nullptr, nullptr, nullptr), -1, invalid("dst"));
}

TEST(Fills, SetExactlyTheClippedPixels) {
  std::minstd_rand random;
  const KIV_Rect clip = {1, 0, 290, 4};
  // Clipped to columns 1 to 290 and rows 0 to 3, the first rectangle leaves columns 1 to 7 of row
  // 0, and the second leaves columns 3 to 290 of row 2. The third lies far to the right, the
  // fourth starts below the clip and the fifth has a negative width, so these draw nothing. In the
  // second and third, x + w exceeds INT_MAX and must not wrap.
  const KIV_Rect rects[] = {{-5, -5, 13, 6}, {3, 2, INT_MAX, 1}, {0x7FFFFFF0, 1, 100, 1}, {0, 4, 9, 9}, {9, 3, -2, 1}};
  for (const KIV_PixelFormatEnum format :
       {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_ARGB8888}) {
    const NoisySurface image(format, 300, 5, random);
    std::vector<uint8_t> expected = image.bytes;
    const auto expect_filled = [&](int y, int first, int last) {
      for (int x = first; x <= last; ++x) {
        // These are the bytes of 0x11223344 in little-endian order. Narrower formats take the low
        // end of the colour, so RGB565 gets 0x3344.
        std::memcpy(&expected[pixelAt(*image.surface, x, y) - image.bytes.data()], "\x44\x33\x22\x11",
                    bytesPerPixel(format));
      }
    };
    expect_filled(0, 1, 7);
    expect_filled(2, 3, 290);
    KIV_SetClipRect(image.surface.get(), &clip);
    EXPECT_EQ(KIV_FillRects(image.surface.get(), rects, std::size(rects), 0x11223344), 0);
    EXPECT_EQ(image.bytes, expected);

    // The rectangle misses the surface, which makes the clip empty and the result false. Filling
    // the whole surface then succeeds without changing a byte.
    EXPECT_FALSE(KIV_SetClipRect(image.surface.get(), &rects[2]));
    EXPECT_EQ(KIV_FillRect(image.surface.get(), nullptr, 0), 0);
    EXPECT_EQ(image.bytes, expected);
  }
}

TEST(Fills, CoverWholeSurfacesWhoseRowsFollowOneAnother) {
  std::minstd_rand random;
  for (const KIV_PixelFormatEnum format :
       {KIV_PIXELFORMAT_INDEX8, KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_RGB24, KIV_PIXELFORMAT_ARGB8888}) {
    const NoisySurface image(format, 37, 3, random, /*packed=*/true);
    std::vector<uint8_t> expected = image.bytes;
    // With no padding between rows the pixels form one run of 111, which a fill may treat as a
    // single long row. The run begins at byte 1 of the buffer, so wider pixels are not aligned,
    // and the noise before and after it must survive.
    for (int i = 0; i < 37 * 3; ++i)
      std::memcpy(&expected[1 + i * bytesPerPixel(format)], "\x44\x33\x22\x11", bytesPerPixel(format));
    EXPECT_EQ(KIV_FillRect(image.surface.get(), nullptr, 0x11223344), 0);
    EXPECT_EQ(image.bytes, expected) << KIV_GetPixelFormatName(format);
  }
}

TEST(Fills, BelowAByteServeOnlyAWholeFourBitSurface) {
  const char* const kRefusal = "KIV_FillRects(): Unsupported surface format";
  const SurfacePtr surface = makeSurface(3, 2, KIV_PIXELFORMAT_INDEX4LSB);
  // Only the low four bits of the colour count: 0x53 fills with index 3.
  EXPECT_EQ(KIV_FillRect(surface.get(), nullptr, 0x53), 0);
  EXPECT_EQ(pixelsOf(surface), Pixels(6, 3));
  const KIV_Rect part = {0, 0, 2, 2};
  // The same surface that was filled as a whole is refused for a part of it. The text names
  // KIV_FillRects although KIV_FillRect was called.
  EXPECT_FAILS(KIV_FillRect(surface.get(), &part, 0), -1, kRefusal);
  EXPECT_FAILS(KIV_FillRect(makeSurface(8, 1, KIV_PIXELFORMAT_INDEX1MSB).get(), nullptr, 0), -1, kRefusal);
  EXPECT_FAILS(KIV_FillRect(makeSurface(8, 1, 0x17102805).get(), nullptr, 0), -1, "Unsupported pixel format");
  EXPECT_FAILS(KIV_FillRects(surface.get(), nullptr, 1, 0), -1, invalid("KIV_FillRects(): rects"));
}

}  // namespace
}  // namespace kiv::test
