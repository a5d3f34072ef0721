/*
 * Tests the software YUV image directly and through textures that use it. The direct tests write
 * known byte sequences into part of an image and compare its raw memory, which shows where each
 * plane starts and how odd sizes and positions round. The texture tests check lock and argument
 * rules, and that a drawn texture equals a plain conversion of the same bytes. The last one
 * converts repeatedly, in one format and then another, with a leak check around it.
 */
#include "render/yuv_texture.h"

#include <numeric>

#include "canvas.h"

namespace kiv::test {
namespace {

using Image = Handle<KIV_SWYUVTexture, KIV_SWYUV_Destroy>;
using Bytes = std::vector<uint8_t>;

Bytes countingFrom(uint8_t first, size_t count = 64) {
  Bytes bytes(count);
  // Values wrap after 255, which a start of 200 reaches within the 64 bytes.
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

Bytes contentsOf(const Image& image, size_t size) { return {image->pixels.get(), image->pixels.get() + size}; }

// A last byte of 0xEE is a guard just past the image, in the padding of its aligned allocation.
TEST(YuvTexture, PartialUpdatesLandInEachPlaneAndStayInside) {
  // The source counts up from 1 with a pitch of 4, so expected values reveal their source offset.
  // In the IYUV case two luma rows use 8 bytes, the first chroma plane continues with 9 and, at
  // half the pitch, the second with 11. Chroma sizes round up, so 3x3 has 2x2 samples per plane.
  const struct {
    uint32_t format;
    KIV_Point size;
    KIV_Rect area;
    Bytes expected;
  } cases[] = {
      {KIV_PIXELFORMAT_IYUV, {3, 3}, {2, 1, 1, 2}, {0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 9, 0, 0, 0, 11, 0, 0}},
      {KIV_PIXELFORMAT_NV12, {2, 4}, {0, 1, 2, 1}, {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 5, 6}},
      {KIV_PIXELFORMAT_NV12, {2, 4}, {0, 1, 2, 3}, {0, 0, 1, 2, 5, 6, 9, 10, 0, 0, 13, 14, 0xEE}},
      {KIV_PIXELFORMAT_NV21, {2, 2}, {0, 0, 2, 2}, {1, 2, 3, 4, 5, 6, 0xEE}},
      {KIV_PIXELFORMAT_YUY2, {2, 2}, {1, 0, 1, 2}, {0, 0, 1, 2, 0, 0, 5, 6, 0xEE}},
  };
  for (const auto& each : cases) {
    const Image image(KIV_SWYUV_Create(each.format, each.size.x, each.size.y));
    // Set before the update, so that a write past the end would replace it. The third case needs
    // this: its odd y puts the NV12 chroma in the second row, and of the two rows the height asks
    // for only one fits.
    if (each.expected.back() == 0xEE) image->pixels[each.expected.size() - 1] = 0xEE;
    // An area covering the whole image is taken as one tight block: the NV21 case expects 1 to 6
    // in sequence despite the pitch of 4.
    KIV_SWYUV_Update(image.get(), each.area, {countingFrom(1).data(), 4});
    EXPECT_EQ(contentsOf(image, each.expected.size()), each.expected) << KIV_GetPixelFormatName(each.format);
  }
}

TEST(YuvTexture, SeparatePlanesGoWhereTheFormatKeepsThem) {
  const Bytes y = countingFrom(1);
  const Bytes u = countingFrom(100);
  const Bytes v = countingFrom(200);
  for (const uint32_t format : {KIV_PIXELFORMAT_IYUV, KIV_PIXELFORMAT_YV12}) {
    const Image image(KIV_SWYUV_Create(format, 2, 2));
    KIV_SWYUV_UpdatePlanar(image.get(), {0, 0, 2, 2}, {y.data(), 8}, {u.data(), 8}, {v.data(), 8});
    const bool u_first = format == KIV_PIXELFORMAT_IYUV;
    EXPECT_EQ(contentsOf(image, 6), (Bytes{1, 2, 9, 10, u_first ? u[0] : v[0], u_first ? v[0] : u[0]}));
  }
  const Image image(KIV_SWYUV_Create(KIV_PIXELFORMAT_NV12, 4, 2));
  KIV_SWYUV_UpdateNV(image.get(), {3, 1, 1, 1}, {y.data(), 8}, {u.data(), 8});
  // The luma of pixel (3,1) is byte 7. Its chroma pair starts at an even offset, 3 / 2 * 2 = 2
  // into the plane that begins at byte 8, and so fills bytes 10 and 11.
  EXPECT_EQ(contentsOf(image, 12), (Bytes{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 100, 101}));
}

TEST(YuvTexture, OnlyPackedFormatsLockInPartAndPitchesAreWide) {
  const Canvas canvas(1, 1);
  KIV_Texture* packed = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_YUY2, KIV_TEXTUREACCESS_STREAMING, 40000, 2);
  KIV_Texture* planar = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_NV21, KIV_TEXTUREACCESS_STREAMING, 4, 4);
  void* pixels = nullptr;
  int pitch = 0;
  EXPECT_EQ(KIV_LockTexture(packed, rect({2, 1, 2, 1}), &pixels, &pitch), 0);
  // A pitch of 80000 does not fit in 16 bits, so it must not be kept in such a field. The locked
  // area starts one row and two pixels of 2 bytes in, at 80004.
  EXPECT_EQ(pitch, 80000);
  EXPECT_EQ(pixels, packed->yuv->pixels.get() + 80004);
  EXPECT_FAILS(KIV_LockTexture(planar, rect({0, 0, 2, 2}), &pixels, &pitch), -1,
               "YV12, IYUV, NV12, NV21 textures only support full surface locks");

  // Only a non-null pointer for the argument checks below, which must fail before any plane is
  // read.
  const uint8_t* plane = static_cast<uint8_t*>(pixels);
  EXPECT_FAILS(KIV_UpdateYUVTexture(planar, nullptr, plane, 4, plane, 0, nullptr, 2), -1, invalid("Upitch"));
  EXPECT_FAILS(KIV_UpdateYUVTexture(planar, nullptr, plane, 4, plane, 2, plane, 2), -1,
               "Texture format must by YV12 or IYUV");
  EXPECT_FAILS(KIV_UpdateNVTexture(packed, nullptr, plane, 4, plane, 4), -1, "Texture format must by NV12 or NV21");
}

TEST(YuvTexture, IsDrawnAsItsConversion) {
  const Bytes bytes = countingFrom(90);
  for (const uint32_t format : {KIV_PIXELFORMAT_YV12, KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_UYVY}) {
    // UYVY stores two pixels in 4 bytes, so a width of 3 rounds up to 8 bytes a row, 24 in all.
    // The planar formats take 9 luma bytes and two sets of 2x2 chroma samples, 17 in all.
    const int pitch = format == KIV_PIXELFORMAT_UYVY ? 8 : 3;
    Pixels expected(9);
    ASSERT_EQ(KIV_ConvertPixels(3, 3, format, bytes.data(), pitch, KIV_PIXELFORMAT_ARGB8888, expected.data(), 12), 0);
    for (const KIV_TextureAccess access : {0, 1, 2}) {
      const Canvas canvas(3, 3);
      KIV_Texture* texture = KIV_CreateTexture(canvas, format, access, 3, 3);
      void* pixels = nullptr;
      int locked_pitch = 0;
      // Only streaming access can be locked; the other two take the update path and must give the
      // same picture.
      if (KIV_LockTexture(texture, nullptr, &pixels, &locked_pitch) == 0) {
        std::memcpy(pixels, bytes.data(), format == KIV_PIXELFORMAT_UYVY ? 24 : 17);
        KIV_UnlockTexture(texture);
      } else {
        EXPECT_EQ(KIV_UpdateTexture(texture, nullptr, bytes.data(), pitch), 0);
      }
      KIV_RenderCopy(canvas, texture, nullptr, nullptr);
      EXPECT_EQ(canvas.pixels(), expected) << KIV_GetPixelFormatName(format) << ' ' << access;
    }
  }
}

TEST(YuvTexture, APartIsStretchedInWhicheverFormatIsAskedFor) {
  // Declared first and therefore destroyed last, after the image has released its memory.
  const LeakCheck leaks;
  const Image image(KIV_SWYUV_Create(KIV_PIXELFORMAT_IYUV, 2, 2));
  // Only the last pixel has a luma of 160, so a part taken from the wrong place would differ from
  // whole[3].
  KIV_SWYUV_Update(image.get(), {0, 0, 2, 2}, {Bytes{16, 16, 16, 160, 90, 200}.data(), 2});
  // The repeated format converts twice in a row without a change, and the third entry then forces
  // a switch on the same image.
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_ABGR8888}) {
    Pixels whole(4);
    Pixels part(3);
    ASSERT_EQ(KIV_SWYUV_CopyToRGB(image.get(), {0, 0, 2, 2}, format, 2, 2, whole.data(), 8), 0);
    ASSERT_EQ(KIV_SWYUV_CopyToRGB(image.get(), {1, 1, 1, 1}, format, 3, 1, part.data(), 12), 0);
    EXPECT_EQ(part, Pixels(3, whole[3]));
  }
}

}  // namespace
}  // namespace kiv::test
