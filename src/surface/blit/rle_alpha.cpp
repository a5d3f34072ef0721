// Alpha runs. Opaque pixels are stored as the destination wants them. Translucent ones take a word each: the same with
// alpha in the top byte or, for a 16-bit destination, the spread form with five bits of alpha where green was.
#include <array>
#include <cstring>
#include <optional>

#include "base/support/bytes.h"
#include "surface/blit/arithmetic.h"
#include "surface/blit/rle.h"
#include "surface/blit/run_stream.h"
#include "surface/blit/spans.h"

namespace kiv::blit {
namespace {

// Turns four-byte pixels with alpha into runs in the destination's layout, draws them and turns
// them back. The encoder sorts pixels by their alpha, packs each with the packer of its part, and
// puts a header with the destination's format in front. The blit copies opaque runs and blends
// translucent ones, while restoring learns the stored layout from the header alone. The first two
// part numbers index both the stream layout and the packers, so all three must keep the same
// order.
enum Part : size_t { kOpaquePart, kTranslucentPart, kNoPart };

// Bits 5 to 9 (0x3E0) lie inside the green field of 5-6-5 and 5-5-5 alike, which the spread form
// leaves vacant by moving green up 16 bits.
constexpr int kAlpha5Shift = 5;
constexpr uint32_t kAlpha5Mask = 0x1F << kAlpha5Shift;

// The destination's format, which may be long gone when the stream is decoded.
struct KIV_RLEAlphaHeader {
  uint8_t bytes_per_pixel;
  ChannelMasks masks;
  std::array<uint8_t, 4> losses;
  std::array<uint8_t, 4> shifts;
};
static_assert(sizeof(KIV_RLEAlphaHeader) == 28);

KIV_RLEAlphaHeader headerFor(const KIV_PixelFormat& to) {
  return {to.bytes_per_pixel,
          channelMasks(to),
          {to.r_loss, to.g_loss, to.b_loss, to.a_loss},
          {to.r_shift, to.g_shift, to.b_shift, to.a_shift}};
}

// The format of the stored colours.
KIV_PixelFormat formatOf(const KIV_RLEAlphaHeader& header) {
  const auto& [bytes, masks, losses, shifts] = header;
  return {.bytes_per_pixel = bytes,
          .r_mask = masks.r,
          .g_mask = masks.g,
          .b_mask = masks.b,
          .a_mask = masks.a,
          .r_loss = losses[0],
          .g_loss = losses[1],
          .b_loss = losses[2],
          .a_loss = losses[3],
          .r_shift = shifts[0],
          .g_shift = shifts[1],
          .b_shift = shifts[2],
          .a_shift = shifts[3]};
}

StreamLayout<2> KIV_RLEAlphaStream(int dst_bytes) {
  // Opaque counts take one byte each for two-byte pixels and two for four-byte ones, but stop at
  // 255 in both cases: a run of 300 becomes records of 255 and 45. Translucent words are aligned
  // to four because 16-bit opaque records can end between words: two opaque pixels after the
  // header end at 28 + 2 + 4 = 34, so the next part starts at 36.
  return {sizeof(KIV_RLEAlphaHeader), {{{dst_bytes / 2, UINT8_MAX, dst_bytes}, {2, UINT16_MAX, 4, 4}}}};
}

// The middle field of a 5-6-5 or 5-5-5 destination; 0 for any other.
uint32_t middleField16(const KIV_PixelFormat& format) {
  if (format.bytes_per_pixel != 2) return 0;
  if (hasFields(format, Rgb565::kMasks)) return Spread565::kGreen;
  return hasFields(format, Rgb555::kMasks) ? Spread555::kGreen : 0;
}

// Alpha goes into the top byte even if the destination has no alpha mask, so the colours must
// leave that byte free; packersFor checks this.
uint32_t KIV_RLEPack32(const KIV_PixelFormat& to, Rgba color) { return packPixel(to, color) | uint32_t{color.a} << 24; }

// Opaque runs are copied without blending, so a destination's alpha bits have to be set here
// already.
uint32_t KIV_RLEPackOpaque16(const KIV_PixelFormat& to, Rgba color) { return packPixel(to, color) | to.a_mask; }

template <class Spread16>
uint32_t packTranslucent16(const KIV_PixelFormat& to, Rgba color) {
  const uint32_t pixel = KIV_RLEPackOpaque16(to, color);
  // White at alpha 128 for 5-6-5: 0xFFFF keeps 0xF81F below, green moves up to 0x07E00000, and 128
  // >> 3 = 16 lands at 0x200, giving 0x07E0FA1F.
  return (pixel & ~Spread16::kGreen) | (pixel & Spread16::kGreen) << 16 | (uint32_t{color.a} >> 3) << kAlpha5Shift;
}

using Packer = uint32_t (*)(const KIV_PixelFormat& to, Rgba color);

constexpr Packer KIV_RLEPackTranslucent565 = packTranslucent16<Spread565>;
constexpr Packer KIV_RLEPackTranslucent555 = packTranslucent16<Spread555>;

// By part. Nothing for a destination that alpha runs cannot serve.
std::optional<std::array<Packer, 2>> packersFor(const KIV_PixelFormat& to) {
  if (to.bytes_per_pixel == 4 && colorBits(to) == 0xFFFFFF) return {{KIV_RLEPack32, KIV_RLEPack32}};
  switch (middleField16(to)) {
    case Spread565::kGreen: return {{KIV_RLEPackOpaque16, KIV_RLEPackTranslucent565}};
    case Spread555::kGreen: return {{KIV_RLEPackOpaque16, KIV_RLEPackTranslucent555}};
    default: return std::nullopt;
  }
}

Rgba withAlpha(Rgba color, uint32_t alpha) { return {color.r, color.g, color.b, static_cast<uint16_t>(alpha)}; }

Rgba KIV_RLEUnpack32(const KIV_PixelFormat& format, uint32_t word) {
  return withAlpha(unpackPixel(format, word), word >> 24);
}

Rgba KIV_RLEUnpackOpaque16(const KIV_PixelFormat& format, uint32_t pixel) {
  return withAlpha(unpackPixel(format, pixel), kOpaque);
}

Rgba KIV_RLEUnpackTranslucent16(const KIV_PixelFormat& format, uint32_t word) {
  // Shifting down by 16 brings green back between the red and blue of the low half. Alpha returns
  // without its lowest three bits: 128 comes back as 128, but 255 as 248.
  return withAlpha(unpackPixel(format, word >> 16 | (word & ~kAlpha5Mask)), (word & kAlpha5Mask) >> kAlpha5Shift << 3);
}

void blendOnto32(const uint8_t* from, uint8_t* to, int count) {
  combineRow<4, 4>(from, to, count,
                   [](uint32_t word, uint32_t dst) { return mixBytes(word, dst, word >> 24) | Argb8888::kAlphaMask; });
}

template <class Spread16>
void blendOnto16(const uint8_t* from, uint8_t* to, int count) {
  combineRow<4, 2>(from, to, count, [](uint32_t word, uint32_t dst) {
    return Spread16::mix(word, dst, (word & kAlpha5Mask) >> kAlpha5Shift);
  });
}

// The default writes four bytes a pixel, so it fits only because encoding has refused every other
// kind of destination through packersFor.
auto blenderFor(const KIV_PixelFormat& to) {
  switch (middleField16(to)) {
    case Spread565::kGreen: return blendOnto16<Spread565>;
    case Spread555::kGreen: return blendOnto16<Spread555>;
    default: return blendOnto32;
  }
}

}  // namespace

void restoreAlphaRuns(KIV_Surface& surface) {
  const KIV_PixelFormat stored = formatOf(loadLE<KIV_RLEAlphaHeader>(surface.map->stream.get()));
  const StreamLayout<2> layout = KIV_RLEAlphaStream(stored.bytes_per_pixel);
  forEachRun(surface, layout, boundsOf(surface), [&](const Run& run, const uint8_t* from) {
    auto* unpack = KIV_RLEUnpack32;
    if (stored.bytes_per_pixel == 2) {
      unpack = run.part == kOpaquePart ? KIV_RLEUnpackOpaque16 : KIV_RLEUnpackTranslucent16;
    }
    const int bytes = layout.parts[run.part].pixel_bytes;
    for (int i = 0; i < run.count; ++i, from += bytes) {
      // Four bytes are fixed here because the encoder takes no other source size. Pixels whose
      // alpha was zero have no run, so they stay zeroed and their former colour is not recovered.
      storePixel<4>(pixelAt(surface, run.x + i, run.y),
                    packPixel(*surface.format, unpack(stored, loadPixel(from, bytes))));
    }
  });
}

}  // namespace kiv::blit

int KIV_RLEEncodeAlpha(KIV_Surface* surface) {
  using namespace kiv::blit;
  KIV_BlitMap& map = *surface->map;
  const KIV_PixelFormat& from = *surface->format;
  if (!map.destination || from.bytes_per_pixel != 4) return -1;
  const KIV_PixelFormat& to = *map.destination->format;
  const auto packers = packersFor(to);
  if (!packers) return -1;

  const StreamLayout<2> layout = KIV_RLEAlphaStream(to.bytes_per_pixel);
  const auto part_of = [mask = from.a_mask](uint32_t pixel) {
    // With a mask of 0xFF000000, alpha 0xFF is opaque, 0x80 translucent and 0 in neither part. The
    // mask must not be zero, or every pixel would count as opaque; the caller picks alpha runs
    // only when there is one.
    if ((pixel & mask) == mask) return kOpaquePart;
    return pixel & mask ? kTranslucentPart : kNoPart;
  };
  // The packing callback runs only in the second pass, when there is memory to write to; the first
  // pass just measures with part_of.
  map.stream = writeRuns<4>(*surface, layout, part_of, [&](const Run& run, uint8_t* at) {
    const int bytes = layout.parts[run.part].pixel_bytes;
    const Packer pack = (*packers)[run.part];
    for (int i = 0; i < run.count; ++i, at += bytes) {
      const uint32_t pixel = kiv::loadPixel<4>(kiv::pixelAt(*surface, run.x + i, run.y));
      kiv::storePixel(at, bytes, pack(to, kiv::unpackPixel(from, pixel)));
    }
  });
  if (!map.stream) return -1;
  // writeRuns leaves room for the header but does not fill it, and restoring cannot read the
  // stream without it.
  kiv::storeLE(map.stream.get(), headerFor(to));
  return 0;
}

int KIV_RLEBlitAlpha(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect) {
  using namespace kiv::blit;
  // The layout is rebuilt from dst, not read from the header, so dst must have the format that the
  // stream was encoded for.
  const int bytes = dst->format->bytes_per_pixel;
  const auto draw = [bytes, blend = blenderFor(*dst->format)](size_t part, const uint8_t* from, uint8_t* to,
                                                              int count) {
    if (part == kTranslucentPart) return blend(from, to, count);
    std::memcpy(to, from, static_cast<size_t>(count) * bytes);
  };
  return drawRuns(*src, KIV_RLEAlphaStream(bytes), *srcrect, *dst, *dstrect, draw);
}
