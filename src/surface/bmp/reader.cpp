#include <algorithm>
#include <cstdlib>
#include <span>

#include "KIV_bmp.h"
#include "base/support/checked.h"
#include "base/support/failure.h"
#include "base/support/scope.h"
#include "surface/bmp/layout.h"
#include "surface/bmp/run_lengths.h"
#include "surface/format.h"
#include "surface/surface.h"

namespace kiv::bmp {
namespace {

struct Header {
  uint32_t pixels_offset = 0;
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;  // Negative when the top row comes first.
  int bit_count = 0;
  uint32_t compression = BI_RGB;
  uint32_t colors_used = 0;
  ChannelMasks masks;

  bool hasSubBytePixels() const { return bit_count < 8; }
};

ChannelMasks defaultMasks(int bit_count) {
  switch (bit_count) {
    case 15:
    case 16: return {0x7C00, 0x03E0, 0x001F};
    case 24: return {0xFF0000, 0x00FF00, 0x0000FF};
    case 32: return {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    default: return {};
  }
}

// Most writers leave the fourth byte of a plain 32-bit pixel 0, and do not mean the image to be invisible.
void KIV_BMPFillMissingAlpha(KIV_Surface* surface) {
  const std::span bytes(rowAt(*surface, 0), rowAt(*surface, surface->h));
  for (size_t alpha = 3; alpha < bytes.size(); alpha += 4) {
    if (bytes[alpha] != 0) return;
  }
  for (size_t alpha = 3; alpha < bytes.size(); alpha += 4) bytes[alpha] = 255;
}

// Each step returns 0, or -1 with the error text set.
class Reader {
 public:
  Reader(KIV_RWops* stream, int64_t start) : stream_(stream), start_(start) {}

  SurfacePtr load() {
    if (readHeader() < 0 || createSurface() < 0) return failed();
    if (surface_->format->palette && readPalette(*surface_->format->palette) < 0) return failed();
    if (readPixels() < 0) return failed();
    return std::move(surface_);
  }

 private:
  void discard(size_t count) {
    uint8_t bytes[12];
    if (count > 0) KIV_RWread(stream_, bytes, 1, count);
  }

  int seekTo(int64_t offset) {
    const auto position = checkedAdd<int64_t>(start_, offset);
    return position && KIV_RWseek(stream_, *position, KIV_RW_SEEK_SET) >= 0 ? 0 : KIV_Error(KIV_ERRORCODE_SEEK);
  }

  // Each read is judged by its result: one that succeeds may still leave an error text, which means nothing. Once a
  // read has failed, with its own text or the fixed one, no more are made and the fields left read as 0.
  bool readExactly(void* destination, size_t size) {
    if (header_failed_) return false;
    KIV_ClearError();
    if (KIV_RWread(stream_, destination, 1, size) == size) return true;
    if (*KIV_GetError() == '\0') KIV_Error(KIV_ERRORCODE_READ);
    header_failed_ = true;
    return false;
  }

  template <class T>
  T field() {
    T value = 0;
    readExactly(&value, sizeof value);
    return value;  // Little-endian, as the processor.
  }

  void skip(size_t count) {
    uint8_t bytes[12];
    readExactly(bytes, count);
  }

  void skipTo(int64_t offset) {
    if (header_failed_ || offset == 0) return;
    KIV_ClearError();
    if (KIV_RWseek(stream_, offset, KIV_RW_SEEK_CUR) >= 0) return;
    if (*KIV_GetError() == '\0') KIV_Error(KIV_ERRORCODE_SEEK);
    header_failed_ = true;
  }

  int readHeader() {
    uint16_t signature = 0;
    if (KIV_RWread(stream_, &signature, 1, 2) != 2) return KIV_Error(KIV_ERRORCODE_READ);
    if (signature != kSignature) return fail("File is not a Windows BMP file");
    skip(8);  // The file's size and two reserved fields.
    header_.pixels_offset = field<uint32_t>();
    header_.size = field<uint32_t>();
    if (header_.size == kCoreHeader) readCoreHeader();
    if (header_.size >= kInfoHeader) readInfoHeader();

    if (header_.width < 1 || header_.height == 0 || header_.height == INT32_MIN) {
      return fail("BMP file with bad dimensions (%dx%d)", header_.width, header_.height);
    }
    return header_failed_ ? -1 : 0;
  }

  void readCoreHeader() {
    header_.width = field<uint16_t>();
    header_.height = field<uint16_t>();
    skip(2);  // Planes.
    header_.bit_count = field<uint16_t>();
  }

  void readInfoHeader() {
    header_.width = field<int32_t>();
    header_.height = field<int32_t>();
    skip(2);  // Planes.
    header_.bit_count = field<uint16_t>();
    header_.compression = field<uint32_t>();
    skip(12);  // The image's size and its resolution.
    header_.colors_used = field<uint32_t>();
    skip(4);  // Important colours.

    uint32_t consumed = kInfoHeader;
    // The colour masks follow even a header that has no room for them.
    if (header_.compression == BI_BITFIELDS && header_.size != kMasklessHeader) {
      const bool with_alpha = header_.size >= kAlphaMaskHeader;
      header_.masks.r = field<uint32_t>();
      header_.masks.g = field<uint32_t>();
      header_.masks.b = field<uint32_t>();
      header_.masks.a = with_alpha ? field<uint32_t>() : 0;
      consumed = with_alpha ? kAlphaMaskHeader : kColorMasksHeader;
    }
    if (consumed < header_.size) skipTo(header_.size - consumed);
  }

  int createSurface() {
    const int bits = header_.bit_count;
    if (header_.hasSubBytePixels() && bits != 1 && bits != 2 && bits != 4) {
      return fail("%d-bpp BMP images are not supported", bits);
    }
    const auto [r, g, b, a] = header_.compression == BI_RGB ? defaultMasks(bits) : header_.masks;
    surface_.reset(KIV_CreateRGBSurface(0, header_.width, std::abs(header_.height), std::max(bits, 8), r, g, b, a));
    return surface_ ? 0 : -1;
  }

  // A palette that the file cuts short keeps the surface's white.
  int readPalette(KIV_Palette& palette) {
    if (seekTo(int64_t{kFileHeaderSize} + header_.size) < 0) return failed();
    const uint32_t most = palette.color_count;
    header_.colors_used = header_.colors_used == 0 ? most : std::min(header_.colors_used, most);
    for (KIV_Color& color : std::span(palette.colors, header_.colors_used)) {
      uint8_t entry[4] = {color.b, color.g, color.r};
      KIV_RWread(stream_, entry, 1, header_.size == kCoreHeader ? 3 : 4);
      color = {entry[2], entry[1], entry[0], 255};
    }
    palette.color_count = static_cast<int>(header_.colors_used);
    return 0;
  }

  int readPixels() {
    if (seekTo(header_.pixels_offset) < 0) return failed();
    if (header_.compression == BI_RLE8 || header_.compression == BI_RLE4) {
      const bool complete = KIV_BMPDecodeRunLengths(surface_.get(), stream_, header_.compression == BI_RLE8) == 0;
      return complete ? 0 : KIV_Error(KIV_ERRORCODE_READ);
    }
    for (int i = 0; i < surface_->h; ++i) {
      uint8_t* row = rowAt(*surface_, header_.height < 0 ? i : surface_->h - 1 - i);
      if ((header_.hasSubBytePixels() ? readSubByteRow(row) : readPlainRow(row)) < 0) return failed();
    }
    if (header_.compression == BI_RGB && header_.bit_count == 32) KIV_BMPFillMissingAlpha(surface_.get());
    return 0;
  }

  // A surface pads its rows as the file does.
  int readPlainRow(uint8_t* row) {
    const size_t size = surface_->pitch;
    if (KIV_RWread(stream_, row, 1, size) != size) return KIV_Error(KIV_ERRORCODE_READ);
    return header_.bit_count == 8 && surface_->format->palette ? checkIndexes(row, surface_->w) : 0;
  }

  // Spreads the row out in place, from its end, so that no byte is overwritten before it has been used.
  int readSubByteRow(uint8_t* row) {
    const size_t bits = header_.bit_count;
    const size_t size = divideRoundingUp(surface_->w * bits, 8);
    const size_t arrived = std::min(KIV_RWread(stream_, row, 1, size), size);
    const size_t count = std::min<size_t>(surface_->w, arrived * 8 / bits);
    for (size_t x = count; x-- > 0;) row[x] = static_cast<uint8_t>(row[x * bits / 8] << (x * bits % 8)) >> (8 - bits);
    if (checkIndexes(row, count) < 0) return failed();
    if (arrived < size) return KIV_Error(KIV_ERRORCODE_READ);
    discard(paddingAfter(size));
    return 0;
  }

  int checkIndexes(const uint8_t* pixels, size_t count) const {
    if (std::all_of(pixels, pixels + count, [&](uint8_t index) { return index < header_.colors_used; })) return 0;
    return fail("A BMP image contains a pixel with a color out of the palette");
  }

  KIV_RWops* stream_;
  int64_t start_;
  Header header_;
  bool header_failed_ = false;
  SurfacePtr surface_;
};

}  // namespace
}  // namespace kiv::bmp

KIV_Surface* KIV_LoadBMP_RW(KIV_RWops* src, int freesrc) {
  if (!src) return kiv::invalidParameter("src");
  // Neither putting the stream back nor closing it replaces the reason for a failure.
  const kiv::ScopeExit close([&] {
    if (!freesrc) return;
    const kiv::KeepError reason;
    KIV_RWclose(src);
  });
  const int64_t start = KIV_RWtell(src);
  if (start < 0) return kiv::failed();

  KIV_ClearError();
  kiv::SurfacePtr surface = kiv::bmp::Reader(src, start).load();
  if (!surface) {
    const kiv::KeepError reason;
    KIV_RWseek(src, start, KIV_RW_SEEK_SET);
  }
  return surface.release();
}
