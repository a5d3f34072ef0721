/*
 * Builds small BMP images byte by byte, feeds them to KIV_LoadBMP_RW and checks what
 * KIV_SaveBMP_RW writes. File describes an image and build() turns it into bytes; load() and
 * save() run the library over a memory stream in which the image starts kLeadIn bytes in, so that
 * an offset counted from the wrong place shows. The writer tests lean on the reader's helpers:
 * File gives the expected bytes, and saved files go back through load(). NoisyStream covers
 * streams whose error text or close result could mislead the library.
 */
#include <cstring>

#include "base/stream/stream_ptr.h"
#include "base/support/bytes.h"
#include "support/test.h"
#include "surface/surface.h"

namespace kiv::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kLeadIn = 3;  // Every image starts this far into its stream.

// The element type sets the width of each little-endian field, so callers name it where literals
// alone would give int.
template <class T>
void put(Bytes& bytes, std::initializer_list<T> values) {
  for (const T value : values) {
    bytes.resize(bytes.size() + sizeof value);
    storeLE(&bytes[bytes.size() - sizeof value], value);
  }
}

// The defaults make a 1x1, 8-bit, uncompressed image with a 40-byte header, so a test names only
// what differs.
struct File {
  uint32_t header = 40;
  int32_t w = 1;
  int32_t h = 1;
  uint16_t bits = 8;
  uint32_t compression = 0;
  uint32_t colors = 0;
  std::vector<uint32_t> masks = {};
  Bytes palette = {};
  Bytes pixels = {};

  // The offset at byte 10 is filled in once header, masks and palette are laid down, since only
  // then is the start of the pixels known. The file size and the image size stay 0, which the
  // reader has to accept.
  Bytes build() const {
    Bytes bytes = {'B', 'M'};
    put<uint32_t>(bytes, {0, 0, 0, header});
    if (header == 12) {
      put<uint16_t>(bytes, {static_cast<uint16_t>(w), static_cast<uint16_t>(h), 1, bits});
    } else {
      put(bytes, {w, h});
      put<uint16_t>(bytes, {1, bits});
      put<uint32_t>(bytes, {compression, 0, 0, 0, colors, 0});
      for (const uint32_t mask : masks) put(bytes, {mask});
      // Pads up to the announced header: 124 gives 14 + 124 = 138 bytes. The min keeps a header
      // size near UINT32_MAX from asking for gigabytes, and the max keeps three masks behind a
      // 40-byte header, 66 bytes against 54, from being cut off.
      bytes.resize(std::max<size_t>(bytes.size(), 14 + std::min(header, 124u)), 0xEE);
    }
    bytes.insert(bytes.end(), palette.begin(), palette.end());
    storeLE<uint32_t>(&bytes[10], bytes.size());
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
  }
};

// Also expects that a failure leaves the stream at the image's start.
SurfacePtr load(Bytes bytes) {
  bytes.insert(bytes.begin(), kLeadIn, 0);
  const StreamPtr stream(KIV_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  // The run of failing allocations below can hit the stream itself.
  if (!stream) return nullptr;
  KIV_RWseek(stream.get(), kLeadIn, KIV_RW_SEEK_SET);
  SurfacePtr surface(KIV_LoadBMP_RW(stream.get(), false));
  EXPECT_EQ(KIV_RWtell(stream.get()), surface ? std::ssize(bytes) : kLeadIn);
  return surface;
}

Bytes pixelsOf(const KIV_Surface& surface) {
  Bytes bytes;
  // The pixel at x = w is one past the row's last, so padding up to the pitch stays out.
  for (int y = 0; y < surface.h; ++y) bytes.insert(bytes.end(), rowAt(surface, y), pixelAt(surface, surface.w, y));
  return bytes;
}

// Uncompressed rows run bottom up unless the height is negative, and are padded to 4 bytes; the 9s
// are padding that must not turn into pixels. Small pixels are taken from the top bits down: 0x1B
// is 00 01 10 11, so 0, 1, 2, 3. With 32 bits and no masks, an alpha that is 0 throughout becomes
// 255, but a single alpha of 1 keeps the others as they are.
TEST(BmpReader, LoadsEveryKind) {
  // RLE8 traced: 3,7 puts 7 7 7 in the bottom row and 0,0 ends it; 0,3 copies 1 2 3, and the 9
  // pads them to an even count; 0,2,0,1 moves one row up in column 3, where 1,8 puts an 8; 0,1
  // ends the image. The rows run bottom up although the height is -3, and the indexes exceed the
  // single colour announced.
  const struct {
    const char* kind;
    File file;
    KIV_PixelFormatEnum format;
    // Top row first. In the last case the 99 ones start in the bottom row and stop at the
    // surface's end. The six twos start in the top row, fill its four pixels and carry on into the
    // first two of the bottom row. The jump by 255,255 leads outside, so the nine threes leave no
    // trace.
    Bytes pixels;
  } cases[] = {
      {"1 bit",
       {.w = 10, .bits = 1, .pixels = {0xA0, 0x7F, 9, 9}},
       KIV_PIXELFORMAT_INDEX8,
       {1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
      {"2 bits", {.w = 5, .bits = 2, .pixels = {0x1B, 0x80, 9, 9}}, KIV_PIXELFORMAT_INDEX8, {0, 1, 2, 3, 2}},
      {"4 bits, top down",
       {.w = 3, .h = -2, .bits = 4, .pixels = {0x12, 0x3F, 9, 9, 0x45, 0x6F, 9, 9}},
       KIV_PIXELFORMAT_INDEX8,
       {1, 2, 3, 4, 5, 6}},
      {"core header",
       {.header = 12, .h = 2, .bits = 24, .pixels = {1, 2, 3, 9, 4, 5, 6, 9}},
       KIV_PIXELFORMAT_BGR24,
       {4, 5, 6, 1, 2, 3}},
      {"15 bits", {.header = 124, .bits = 15, .pixels = {1, 2, 9, 9}}, KIV_PIXELFORMAT_RGB555, {1, 2}},
      {"masks ignored",
       {.header = 56, .bits = 16, .masks = {0xF800, 0x7E0, 0x1F, 0}, .pixels = {1, 2, 9, 9}},
       KIV_PIXELFORMAT_RGB555,
       {1, 2}},
      {"masks after the header",
       {.bits = 16, .compression = 3, .masks = {0xF800, 0x7E0, 0x1F}, .pixels = {1, 2, 9, 9}},
       KIV_PIXELFORMAT_RGB565,
       {1, 2}},
      {"alpha mask",
       {.header = 56,
        .bits = 32,
        .compression = 3,
        .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
        .pixels = {1, 2, 3, 0}},
       KIV_PIXELFORMAT_ABGR8888,
       {1, 2, 3, 0}},
      {"no masks in 64 bytes",
       {.header = 64, .bits = 32, .compression = 3, .pixels = {1, 2, 3, 0}},
       KIV_PIXELFORMAT_RGB888,
       {1, 2, 3, 0}},
      {"missing alpha", {.bits = 32, .pixels = {1, 2, 3, 0}}, KIV_PIXELFORMAT_ARGB8888, {1, 2, 3, 255}},
      {"some alpha",
       {.w = 2, .bits = 32, .pixels = {1, 2, 3, 0, 4, 5, 6, 1}},
       KIV_PIXELFORMAT_ARGB8888,
       {1, 2, 3, 0, 4, 5, 6, 1}},
      {"RLE8",
       {.w = 4,
        .h = -3,
        .compression = 1,
        .colors = 1,
        .pixels = {3, 7, 0, 0, 0, 3, 1, 2, 3, 9, 0, 2, 0, 1, 1, 8, 0, 1}},
       KIV_PIXELFORMAT_INDEX8,
       {0, 0, 0, 8, 1, 2, 3, 0, 7, 7, 7, 0}},
      {"RLE4",
       {.w = 8, .bits = 4, .compression = 2, .pixels = {3, 0x12, 0, 5, 0x34, 0x56, 0x7F, 9, 0, 1}},
       KIV_PIXELFORMAT_INDEX8,
       {1, 2, 1, 3, 4, 5, 6, 7}},
      {"runs that leave their row",
       {.w = 4, .h = 2, .compression = 1, .pixels = {99, 1, 0, 0, 6, 2, 0, 2, 255, 255, 9, 3, 0, 1}},
       KIV_PIXELFORMAT_INDEX8,
       {2, 2, 2, 2, 2, 2, 1, 1}},
  };
  const LeakCheck leaks;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Kept for the cuts below. No row here has more than two bytes of padding, so taking three off
    // the end reaches a pixel or the code that ends a run-length image.
    Bytes bytes = c.file.build();
    const SurfacePtr surface = load(bytes);
    ASSERT_TRUE(surface) << KIV_GetError();
    EXPECT_EQ(surface->format->format, c.format);
    EXPECT_EQ(pixelsOf(*surface), c.pixels);
    // Of a file of small pixels, the last row's padding may be missing.
    for (bytes.resize(bytes.size() - 3); !bytes.empty(); bytes.pop_back()) EXPECT_FALSE(load(bytes)) << bytes.size();
  }
}

TEST(BmpReader, ReadsPalettes) {
  const SurfacePtr counted =
      load(File{.colors = 2, .palette = {1, 2, 3, 0, 4, 5, 6, 0}, .pixels = {1, 9, 9, 9}}.build());
  const KIV_Palette* palette = counted->format->palette;
  EXPECT_EQ(palette->color_count, 2);
  // An entry in the file is blue, green, red and a spare byte: 4, 5, 6, 0 becomes red 6, green 5,
  // blue 4, with alpha 255 in place of the 0.
  EXPECT_EQ(loadBE<uint32_t>(&palette->colors[1]), 0x060504FFu);

  // Without a count there are 256 colours: the file's, then whatever follows them, then white.
  const SurfacePtr core = load(File{.header = 12, .bits = 1, .palette = {1, 2, 3}, .pixels = {4, 5, 6, 7}}.build());
  palette = core->format->palette;
  EXPECT_EQ(palette->color_count, 256);
  // Entries after a 12-byte header take three bytes. Entry 1 is therefore 4, 5, 6 from the pixels;
  // entry 2 gets blue 7 before the file ends, and its red and green stay 255.
  EXPECT_EQ(loadBE<uint64_t>(&palette->colors[1]), 0x060504FF'FFFF07FFu);
}

TEST(BmpReader, OffsetsDoNotWrapAroundToTheHeader) {
  // This header size plus the 14 bytes before it is exactly 2^32. In 32 bits the palette would
  // start at 0 and its first colour would come from the letters BM; past the end of the file it
  // stays white.
  const SurfacePtr surface = load(File{.header = UINT32_MAX - 13, .colors = 1, .pixels = {0, 0, 0, 0}}.build());
  EXPECT_EQ(loadLE<uint32_t>(surface->format->palette->colors), 0xFFFFFFFF);

  Bytes far_pixels = File{.pixels = {0, 0, 0, 0}}.build();
  // Counted from the lead-in of 3, this offset would be 2 in 32 bits, which lies inside the
  // stream.
  storeLE(&far_pixels[10], UINT32_MAX);
  EXPECT_FAILS(load(far_pixels), nullptr, "Error reading from datastream");
}

TEST(BmpReader, RefusesWhatItCannotShow) {
  const std::string out_of_palette = "A BMP image contains a pixel with a color out of the palette";
  const std::string cut = "Error reading from datastream";
  // A header of 39 bytes has no known layout, hence 0x0 although 1x1 is written. INT32_MIN has no
  // positive counterpart to serve as a height. The 2^20 square at 4 bytes a pixel needs 2^42
  // bytes. With 4 colours, 0x34 is refused for its second pixel before the missing rest of the row
  // is noticed, while 0x33 gets as far as the cut.
  const std::pair<Bytes, std::string> cases[] = {
      {{'B'}, cut},
      {{'P', 'N', 'G'}, "File is not a Windows BMP file"},
      {File{.header = 39}.build(), "BMP file with bad dimensions (0x0)"},
      {File{.w = -1}.build(), "BMP file with bad dimensions (-1x1)"},
      {File{.h = INT32_MIN}.build(), "BMP file with bad dimensions (1x-2147483648)"},
      {File{.bits = 5}.build(), "5-bpp BMP images are not supported"},
      {File{.header = UINT32_MAX}.build(), cut},
      {File{.w = 1 << 20, .h = 1 << 20, .bits = 32}.build(), kOutOfMemory},
      {File{.colors = 16, .pixels = {16, 0, 0, 0}}.build(), out_of_palette},
      {File{.w = 99, .bits = 4, .colors = 4, .pixels = {0x34}}.build(), out_of_palette},
      {File{.w = 99, .bits = 4, .colors = 4, .pixels = {0x33}}.build(), cut},
      {File{.compression = 1, .pixels = {3, 7}}.build(), cut},
  };
  const LeakCheck leaks;
  for (const auto& [bytes, error] : cases) EXPECT_FAILS(load(bytes), nullptr, error);
  EXPECT_FAILS(KIV_LoadBMP_RW(nullptr, true), nullptr, invalid("src"));
  // The stream is handed over, so the loader has to close it even though the load fails.
  EXPECT_FALSE(KIV_LoadBMP_RW(KIV_RWFromConstMem("BM", 2), true));
  forEachFailingAllocation([](const FailingAllocation& failure) {
    const SurfacePtr surface = load(File{.pixels = {0, 0, 0, 0}}.build());
    EXPECT_EQ(!surface, failure.happened());
  });
}

// A stream of the application's own over a block, whose reads leave an error text behind, as a read that looks for
// an override file first would, and whose close may fail.
struct NoisyStream {
  // The lambdas capture nothing, as they have to become plain function pointers; the inner stream
  // travels in user.data1.
  static KIV_RWops* open(const Bytes& bytes, bool failing_close) {
    KIV_RWops* stream = KIV_AllocRW();
    stream->fields.user.data1 = KIV_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    stream->size = [](KIV_RWops* self) { return KIV_RWsize(inner(self)); };
    stream->seek = [](KIV_RWops* self, int64_t offset, int whence) { return KIV_RWseek(inner(self), offset, whence); };
    stream->read = [](KIV_RWops* self, void* destination, size_t size, size_t count) {
      const size_t read = KIV_RWread(inner(self), destination, size, count);
      // Set after successful reads too, so a text being present says nothing about failure.
      KIV_SetError("no override file");
      return read;
    };
    if (failing_close) {
      stream->close = [](KIV_RWops* self) { return closeBoth(self), KIV_SetError("the close failed"); };
    } else {
      stream->close = [](KIV_RWops* self) { return closeBoth(self), 0; };
    }
    return stream;
  }
  static KIV_RWops* inner(KIV_RWops* self) { return static_cast<KIV_RWops*>(self->fields.user.data1); }
  static void closeBoth(KIV_RWops* self) {
    // The inner stream comes first, because its pointer lives in the outer one.
    KIV_RWclose(inner(self));
    KIV_FreeRW(self);
  }
};

TEST(BmpReader, JudgesEachReadByItsResultAndKeepsTheReasonOverTheClose) {
  // Declared before the surface and so destroyed after it.
  const LeakCheck leaks;
  const Bytes image = File{.pixels = {0, 0, 0, 0}}.build();
  const SurfacePtr surface(KIV_LoadBMP_RW(NoisyStream::open(image, false), true));
  ASSERT_TRUE(surface) << KIV_GetError();
  EXPECT_EQ(surface->w, 1);

  // The reader's own reason has to survive the text of the reads before it and that of the close
  // after it.
  EXPECT_FAILS(KIV_LoadBMP_RW(NoisyStream::open({'P', 'N', 'G'}, true), true), nullptr,
               "File is not a Windows BMP file");
  const Bytes cut(image.begin(), image.begin() + 32);  // Within the compression field.
  // The text left by the short read is the one to report, not the later one from the close.
  EXPECT_FAILS(KIV_LoadBMP_RW(NoisyStream::open(cut, true), true), nullptr, "no override file");
}

// Empty when the save fails.
Bytes save(KIV_Surface* surface, int room = 2000) {
  Bytes bytes(kLeadIn + room, 0xCC);
  const StreamPtr stream(KIV_RWFromMem(bytes.data(), static_cast<int>(bytes.size())));
  KIV_RWseek(stream.get(), kLeadIn, KIV_RW_SEEK_SET);
  if (KIV_SaveBMP_RW(surface, stream.get(), false) < 0) return {};
  // The position counts from the stream's start, so the lead-in is not added to it again.
  return {bytes.begin() + kLeadIn, bytes.begin() + KIV_RWtell(stream.get())};
}

TEST(BmpWriter, WritesExactBytesFromAnyPitch) {
  // Row 0 is at byte 0 and row 1 at byte 7, the pitch; the 9s between them must not reach the
  // file, which pads with 0 instead.
  uint8_t pixels[] = {1, 2, 3, 9, 9, 9, 9, 4, 5, 6};
  const SurfacePtr surface(KIV_CreateRGBSurfaceWithFormatFrom(pixels, 1, 2, 0, 7, KIV_PIXELFORMAT_BGR24));
  Bytes expected = File{.h = 2, .bits = 24, .pixels = {4, 5, 6, 0, 1, 2, 3, 0}}.build();
  expected[2] = 62;  // The file's size.
  expected[34] = 8;  // The image's.
  EXPECT_EQ(save(surface.get()), expected);
}

TEST(BmpWriter, ChoosesALayoutThatReadsBack) {
  // The offsets tell the layouts apart: 54 is 14 + 40, 1078 adds 256 palette entries of 4 bytes,
  // and 122 is 14 + 108, the larger header that the alpha cases get unless the legacy hint is 1.
  const struct {
    KIV_PixelFormatEnum format;
    bool keyed;
    const char* legacy;
    KIV_PixelFormatEnum loaded;
    uint32_t pixels_offset;
  } cases[] = {
      {KIV_PIXELFORMAT_INDEX8, false, "0", KIV_PIXELFORMAT_INDEX8, 1078},
      {KIV_PIXELFORMAT_INDEX8, true, "0", KIV_PIXELFORMAT_ARGB8888, 122},
      {KIV_PIXELFORMAT_RGB888, false, "0", KIV_PIXELFORMAT_BGR24, 54},
      {KIV_PIXELFORMAT_RGB24, false, "1", KIV_PIXELFORMAT_BGR24, 54},
      {KIV_PIXELFORMAT_RGBA8888, false, "0", KIV_PIXELFORMAT_ARGB8888, 122},
      {KIV_PIXELFORMAT_ARGB4444, false, "1", KIV_PIXELFORMAT_ARGB8888, 54},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KIV_GetPixelFormatName(c.format));
    const ScopedHint legacy("KIV_BMP_SAVE_LEGACY_FORMAT", c.legacy);
    const SurfacePtr surface = makeSurface(3, 2, c.format);
    // Runs through both rows and their padding. In an indexed surface pixel 1 thus has index 37,
    // the one that gets its own colour and serves as the key.
    for (int i = 0; i < 2 * surface->pitch; ++i) rowAt(*surface, 0)[i] = 37 * i;
    if (surface->format->palette) {
      const KIV_Color color = {10, 20, 30, 255};
      KIV_SetPaletteColors(surface->format->palette, &color, 37, 1);
    }
    KIV_SetColorKey(surface.get(), c.keyed, 37);

    const Bytes file = save(surface.get());
    ASSERT_FALSE(file.empty()) << KIV_GetError();
    EXPECT_EQ(loadLE<uint32_t>(&file[2]), file.size());
    EXPECT_EQ(loadLE<uint32_t>(&file[10]), c.pixels_offset);
    const SurfacePtr loaded = load(file);
    EXPECT_EQ(loaded->format->format, c.loaded);
    const auto colors = [](KIV_Surface* s) {
      return pixelsOf(*SurfacePtr(KIV_ConvertSurfaceFormat(s, KIV_PIXELFORMAT_ARGB8888, 0)));
    };
    EXPECT_EQ(colors(loaded.get()), colors(surface.get()));
    // Byte 7 is the alpha of pixel 1 in ARGB8888, stored as blue, green, red, alpha. The palette
    // test keeps surfaces of direct colours out.
    EXPECT_EQ(c.keyed, surface->format->palette && colors(loaded.get())[7] == 0);
  }
}

TEST(BmpWriter, FailsUnlessEverythingWasWritten) {
  const LeakCheck leaks;
  const SurfacePtr surface = makeSurface(1, 1, KIV_PIXELFORMAT_RGB565);
  // The pixel is saved with 24 bits, so the file takes 54 + 4 = 58 bytes and each smaller room
  // cuts it somewhere else.
  for (int room = 0; room < 58; ++room) EXPECT_FAILS(save(surface.get(), room), Bytes(), "Error writing to datastream");
  // Buffered writes to a full device can seem to succeed until they are flushed, so the close has
  // to be judged as well.
  EXPECT_EQ(KIV_SaveBMP_RW(surface.get(), KIV_RWFromFP(std::fopen("/dev/full", "w"), true), true), -1);

  char room[100];
  KIV_RWops* unclosable = KIV_RWFromMem(room, sizeof room);
  // There is room for the whole file here; only the close fails, and that alone must fail the
  // save. The replacement has to free the stream itself.
  unclosable->close = [](KIV_RWops* stream) { return KIV_FreeRW(stream), -1; };
  EXPECT_FAILS(KIV_SaveBMP_RW(surface.get(), unclosable, true), -1, "Error writing to datastream");
  EXPECT_FAILS(KIV_SaveBMP_RW(nullptr, KIV_RWFromMem(room, sizeof room), true), -1, invalid("surface"));
  EXPECT_FAILS(KIV_SaveBMP_RW(surface.get(), nullptr, true), -1, "");
  EXPECT_FAILS(save(makeSurface(1, 1, KIV_PIXELFORMAT_INDEX4MSB).get()), Bytes(), "4 bpp BMP files not supported");
  // Lives until the test ends, so it comes last. The allocation fails once save() has its stream,
  // while the RGB565 surface is being converted.
  const FailingAllocation after_the_stream(2);
  EXPECT_FAILS(save(surface.get()), Bytes(), "Couldn't convert image to 24 bpp");
}

}  // namespace
}  // namespace kiv::test
