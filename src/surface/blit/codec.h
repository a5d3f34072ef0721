// The kernels that take pixels of any format to ARGB8888 and back, so that arithmetic is written for that one alone.
#pragma once

#include <cstdint>

#include "KIV_pixels.h"
#include "surface/blit/byte_order.h"
#include "surface/blit/spans.h"

namespace kiv::blit {

// For a format of 1 to 4 bytes. Does to rows what unpackPixel() and packPixel() do, or for indexes of 8 bits what
// decodeIndexes() and KIV_MapRGBA() do. Any other format may carry a palette too, and its pixels do not go through it.
class Codec {
 public:
  explicit Codec(const KIV_PixelFormat& format);

  void decode(const uint8_t* from, uint8_t* argb, int count) const;
  void encode(const uint8_t* argb, uint8_t* to, int count) const;

 private:
  const KIV_PixelFormat& format_;
  ByteOrder to_argb_;  // These two serve formats whose channels are bytes.
  ByteOrder from_argb_;
};

// Makes a `Draw` for spans of any source format of one that takes ARGB8888.
template <class Draw>
auto decoding(const KIV_PixelFormat& format, Draw draw) {
  return [codec = Codec(format), draw](const uint8_t* from, uint8_t* to, int count) {
    SpanBuffer colors;
    codec.decode(from, colors.bytes, count);
    draw(colors.bytes, to, count);
  };
}

// Makes a `Draw` for spans of any destination format of one that changes ARGB8888.
template <class Draw>
auto updating(const KIV_PixelFormat& format, Draw draw) {
  return [codec = Codec(format), draw](const uint8_t* from, uint8_t* to, int count) {
    SpanBuffer colors;
    codec.decode(to, colors.bytes, count);
    draw(from, colors.bytes, count);
    codec.encode(colors.bytes, to, count);
  };
}

// Every colour comes out opaque, and an index beyond the palette black. With `entry_alpha` each keeps its entry's own
// alpha, and beyond the palette it is transparent black, as a table of the palette's pixels holds them.
void decodeIndexes(const KIV_Palette& palette, const uint8_t* indexes, uint8_t* argb, int count,
                   bool entry_alpha = false);

// Stores the index of the entry nearest to each colour.
void encodeNearest(const KIV_Palette& palette, const uint8_t* argb, uint8_t* to, int count);

// Stores the 3-3-2 value of each colour or, given a table, that value's entry.
void encode332(const uint32_t* table, const uint8_t* argb, uint8_t* to, int count);

}  // namespace kiv::blit
