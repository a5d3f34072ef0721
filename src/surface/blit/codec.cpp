/*
 * Takes rows of pixels to ARGB8888 and back. A Codec picks by format among palette lookups, byte
 * shuffles, fixed-point scaling or shifts for pixels of one or two bytes, and a plain loop for the
 * rest. decode() and encode() make the same tests in the same order, so a format takes matching
 * paths both ways.
 */
#include "surface/blit/codec.h"

#include "surface/palette.h"

namespace kiv::blit {
namespace {

// By loss: 255 over the greatest value of a channel in 16.16 fixed point, rounded up. A product with it truncates to
// exactly what the expansion tables hold.
constexpr auto kWidening = [] {
  std::array<uint32_t, 9> factors{};
  // A loss of 8 would divide by zero. Its factor stays 0, so such a channel decodes to 0.
  for (int loss = 0; loss < 8; ++loss) {
    const uint32_t greatest = 255 >> loss;
    // A loss of 3 gives 539087. Rounded down it would be 539086, and the greatest value, 31, would
    // widen to 254 instead of 255.
    factors[loss] = ((255 << 16) + greatest - 1) / greatest;
  }
  return factors;
}();

bool hasNarrowPixels(const KIV_PixelFormat& format) { return format.bytes_per_pixel <= 2 && !hasWideChannels(format); }

template <int Bytes>
void decodeNarrow(const KIV_PixelFormat& format, const uint8_t* from, uint8_t* argb, int count) {
  const auto channel = [](uint32_t mask, uint8_t shift, uint8_t loss) {
    return [mask, shift, factor = kWidening[loss]](uint32_t pixel) { return ((pixel & mask) >> shift) * factor >> 16; };
  };
  // `absent` is worked out once, from a zero pixel, and brings in whatever unpackPixel() sets
  // without any bit of the pixel.
  const auto operation = [r = channel(format.r_mask, format.r_shift, format.r_loss),
                          g = channel(format.g_mask, format.g_shift, format.g_loss),
                          b = channel(format.b_mask, format.b_shift, format.b_loss),
                          a = channel(format.a_mask, format.a_shift, format.a_loss),
                          absent = Argb8888::pack(unpackPixel(format, 0))](uint32_t pixel) {
    return a(pixel) << 24 | r(pixel) << 16 | g(pixel) << 8 | b(pixel) | absent;
  };
  convertRow<Bytes, 4>(from, argb, count, operation);
}

template <int Bytes>
void encodeNarrow(const KIV_PixelFormat& format, const uint8_t* argb, uint8_t* to, int count) {
  convertRow<4, Bytes>(argb, to, count, [format](uint32_t pixel) {
    // The low bits are cut off, not rounded: with a loss of 3 and a shift of 11, 200 becomes 25 <<
    // 11. A loss of 8 leaves nothing of the channel.
    const auto field = [&](int at, uint8_t loss, uint8_t shift) { return ((pixel >> at) & 0xFF) >> loss << shift; };
    return field(24, format.a_loss, format.a_shift) | field(16, format.r_loss, format.r_shift) |
           field(8, format.g_loss, format.g_shift) | field(0, format.b_loss, format.b_shift);
  });
}

}  // namespace

// The format is held by reference and must outlive the Codec. Without byte channels both orders
// stay empty, and decode() and encode() then take other paths.
Codec::Codec(const KIV_PixelFormat& format) : format_(format) {
  if (!hasByteChannels(format)) return;
  to_argb_ = KIV_FindByteOrder(channelMasks(format), format.bytes_per_pixel, Argb8888::kMasks, 4);
  from_argb_ = KIV_FindByteOrder(Argb8888::kMasks, 4, channelMasks(format), format.bytes_per_pixel);
}

void Codec::decode(const uint8_t* from, uint8_t* argb, int count) const {
  const int bytes = format_.bytes_per_pixel;
  // This test has to come before the one for narrow pixels, which an index of one byte would pass
  // as well.
  if (isIndexed(format_.format)) return decodeIndexes(*format_.palette, from, argb, count);
  if (hasByteChannels(format_)) return to_argb_(from, argb, count);
  if (hasNarrowPixels(format_)) return (bytes == 1 ? decodeNarrow<1> : decodeNarrow<2>)(format_, from, argb, count);
  for (ptrdiff_t i = 0; i < count; ++i) {
    storePixel<4>(argb + i * 4, Argb8888::pack(unpackPixel(format_, loadPixel(from + i * bytes, bytes))));
  }
}

void Codec::encode(const uint8_t* argb, uint8_t* to, int count) const {
  const int bytes = format_.bytes_per_pixel;
  if (isIndexed(format_.format)) return encodeNearest(*format_.palette, argb, to, count);
  if (hasByteChannels(format_)) return from_argb_(argb, to, count);
  if (hasNarrowPixels(format_)) return (bytes == 1 ? encodeNarrow<1> : encodeNarrow<2>)(format_, argb, to, count);
  for (ptrdiff_t i = 0; i < count; ++i) {
    storePixel(to + i * bytes, bytes, packPixel(format_, Argb8888::unpack(loadPixel<4>(argb + i * 4))));
  }
}

void decodeIndexes(const KIV_Palette& palette, const uint8_t* indexes, uint8_t* argb, int count, bool entry_alpha) {
  const uint32_t opaque = entry_alpha ? 0 : Argb8888::kAlphaMask;
  for (ptrdiff_t i = 0; i < count; ++i) {
    storePixel<4>(argb + i * 4, Argb8888::pack(toRgba(paletteColor(palette, indexes[i]))) | opaque);
  }
}

// A search goes over the whole palette, so a run of one colour is searched for once.
void encodeNearest(const KIV_Palette& palette, const uint8_t* argb, uint8_t* to, int count) {
  uint32_t searched = 0;
  uint8_t index = 0;
  for (ptrdiff_t i = 0; i < count; ++i) {
    const uint32_t pixel = loadPixel<4>(argb + i * 4);
    // 0 is a possible pixel too, so without the test for the first one a row that starts with it
    // would get index 0 unsearched.
    if (i == 0 || pixel != searched) {
      const Rgba color = Argb8888::unpack(pixel);
      index = KIV_FindNearestPaletteIndex(&palette, color.r, color.g, color.b, color.a);
      searched = pixel;
    }
    to[i] = index;
  }
}

void encode332(const uint32_t* table, const uint8_t* argb, uint8_t* to, int count) {
  convertRow<4, 1>(argb, to, count, [](uint32_t pixel) { return Rgb332::pack(Argb8888::unpack(pixel)); });
  // The values are replaced in place and can be as high as 255, so a table needs 256 entries, of
  // which the low byte is stored.
  if (table) std::transform(to, to + count, to, [&](uint8_t value) { return static_cast<uint8_t>(table[value]); });
}

}  // namespace kiv::blit
