/*
 * Saves a surface as a BMP. Pixels that the file cannot hold as they are get converted to 24-bit
 * colour, or to 32-bit with alpha if anything is transparent; then headers, palette and rows go
 * out in one pass. Two header fields hold positions known only later, so they are written as 0 and
 * patched, which takes a stream that can seek.
 */
#include <initializer_list>
#include <span>

#include "KIV_bmp.h"
#include "KIV_hints.h"
#include "surface/bmp/layout.h"
#include "surface/format.h"
#include "surface/surface.h"

namespace kiv::bmp {
namespace {

constexpr int kFileSizeField = 2;
constexpr int kPixelsOffsetField = 10;
constexpr uint32_t kWindowsColorSpace = 0x57696E20;

// Writes a surface whose pixels are already as the file holds them.
class Writer {
 public:
  Writer(const KIV_Surface& surface, KIV_RWops* stream)
      : surface_(surface),
        row_size_(static_cast<size_t>(surface.w) * surface.format->bytes_per_pixel),
        stream_(stream),
        start_(KIV_RWtell(stream)) {}

  int save(bool with_masks) {
    // The last line judges by the error text, so it has to start out empty: a failed seek leaves
    // `complete_` true and shows only there.
    KIV_ClearError();
    writeHeaders(with_masks);
    if (const KIV_Palette* palette = surface_.format->palette) {
      for (const KIV_Color& color : std::span(palette->colors, palette->color_count)) {
        write<uint8_t>({color.b, color.g, color.r, color.a});
      }
    }
    // The pixels start here. With the short header and 256 colours that is 14 + 40 + 256 * 4 =
    // 1078.
    patchWithPosition(kPixelsOffsetField);
    // Bottom row first, as the positive height in the header says. A failed write ends the loop.
    for (int y = surface_.h; y-- > 0 && complete_;) {
      write(rowAt(surface_, y), row_size_);
      // Three zeros are the most a row needs: 5 pixels of 3 bytes make 15, padded by 1.
      write("\0\0\0", paddingAfter(row_size_));
    }
    patchWithPosition(kFileSizeField);
    if (!complete_) return KIV_Error(KIV_ERRORCODE_WRITE);
    return *KIV_GetError() == '\0' ? 0 : -1;
  }

 private:
  void write(const void* bytes, size_t size) {
    if (size > 0 && KIV_RWwrite(stream_, bytes, 1, size) != size) complete_ = false;
  }

  template <class Field>
  void write(std::initializer_list<Field> fields) {
    write(fields.begin(), fields.size() * sizeof(Field));
  }

  void writeHeaders(bool with_masks) {
    const KIV_PixelFormat& format = *surface_.format;
    const auto image_size = static_cast<uint32_t>(surface_.h * (row_size_ + paddingAfter(row_size_)));
    const uint32_t colors = format.palette ? format.palette->color_count : 0;
    write<uint16_t>({kSignature});
    // The zeros stand for the file's size, the reserved fields and the pixels' offset; the first
    // and the last are patched later.
    write<uint32_t>({0, 0, 0, with_masks ? kColorSpaceHeader : kInfoHeader});
    write<int32_t>({surface_.w, surface_.h});
    write<uint16_t>({1, format.bits_per_pixel});
    write<uint32_t>({with_masks ? BI_BITFIELDS : BI_RGB, image_size, 0, 0, colors, 0});
    if (!with_masks) return;
    // Four masks, this field and the 48 zero bytes below add 68 to the 40 bytes written so far,
    // which makes the announced 108.
    write<uint32_t>({format.r_mask, format.g_mask, format.b_mask, format.a_mask, kWindowsColorSpace});
    constexpr uint32_t kEndPointsAndGammas[12] = {};
    write(kEndPointsAndGammas, sizeof kEndPointsAndGammas);
  }

  // Stores how far the writing has come in a field of the file header.
  void patchWithPosition(int field) {
    // Positions count from where the image began, which need not be the start of the stream. Going
    // back afterwards lets the next write continue at the end.
    const int64_t position = KIV_RWtell(stream_);
    seek(start_ + field);
    write<uint32_t>({static_cast<uint32_t>(position - start_)});
    seek(position);
  }

  void seek(int64_t position) {
    if (KIV_RWseek(stream_, position, KIV_RW_SEEK_SET) < 0) KIV_Error(KIV_ERRORCODE_SEEK);
  }

  const KIV_Surface& surface_;
  const size_t row_size_;
  KIV_RWops* stream_;
  const int64_t start_;
  bool complete_ = true;
};

// Whether the pixels of a surface without transparency can go into the file as they are.
bool isFileLayout(const KIV_PixelFormat& format) {
  if (format.palette) return format.bits_per_pixel == 8;
  return format.bits_per_pixel == 24 && colorMasks(format) == ChannelMasks{0xFF0000, 0x00FF00, 0x0000FF};
}

SurfacePtr convert(KIV_Surface* surface, KIV_PixelFormatEnum code) {
  KIV_PixelFormat format;
  KIV_FillPixelFormat(&format, code);
  SurfacePtr converted(KIV_ConvertSurface(surface, &format, 0));
  if (!converted) fail("Couldn't convert image to %d bpp", format.bits_per_pixel);
  return converted;
}

int save(KIV_Surface* surface, KIV_RWops* stream) {
  if (!surface) return invalidParameter("surface");
  const KIV_PixelFormat& format = *surface->format;
  if (format.palette && format.bits_per_pixel < 8) return fail("%d bpp BMP files not supported", format.bits_per_pixel);

  // A colour key counts as transparency too, so an 8-bit surface that has one is saved as 32-bit
  // and loses its palette.
  const bool transparent = format.bits_per_pixel >= 8 && (format.a_mask != 0 || KIV_HasColorKey(surface));
  // Owns the copy that `surface` may point to below. Being declared before `access`, it is
  // destroyed after it.
  SurfacePtr converted;
  if (transparent || !isFileLayout(format)) {
    converted = convert(surface, transparent ? KIV_PIXELFORMAT_ARGB8888 : KIV_PIXELFORMAT_BGR24);
    if (!converted) return failed();
    surface = converted.get();
  }
  const PixelAccess access(*surface);
  if (!access) return failed();
  // The legacy hint changes only the headers: the pixels stay 32-bit, but no masks describe them.
  return Writer(*surface, stream).save(transparent && !KIV_GetHintBoolean("KIV_BMP_SAVE_LEGACY_FORMAT", false));
}

}  // namespace
}  // namespace kiv::bmp

int KIV_SaveBMP_RW(KIV_Surface* surface, KIV_RWops* dst, int freedst) {
  if (!dst) return -1;
  const int result = kiv::bmp::save(surface, dst);
  // The stream is closed even when saving failed, and a failed close replaces only a success.
  const bool closed = !freedst || KIV_RWclose(dst) >= 0;
  return result == 0 && !closed ? KIV_Error(KIV_ERRORCODE_WRITE) : result;
}
