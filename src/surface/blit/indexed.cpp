// The routines for indexed sources. Pixels of 1, 2 and 4 bits are first unpacked to a byte each.
#include <array>

#include "surface/blit/blending.h"
#include "surface/blit/codec.h"
#include "surface/blit/families.h"
#include "surface/blit/indexes.h"

namespace kiv::blit {
namespace {

// Only between palettes can the table be missing, and then the indexes stay.
template <int Bytes>
struct TableReader {
  // Has 256 entries, so no value of an index byte can lead outside it.
  const uint32_t* table;

  void operator()(const uint8_t* __restrict indexes, uint8_t* __restrict to, int count) const {
    if (const uint32_t* pixels = table) {
      for (ptrdiff_t i = 0; i < count; ++i) storePixel<Bytes>(to + i * Bytes, pixels[indexes[i]]);
    } else {
      // The count is in pixels but serves as a number of bytes, which holds for a destination of
      // one byte a pixel.
      std::memcpy(to, indexes, count);
    }
  }
};

template <int Bits, int Bytes, bool Keyed>
void lookUp(const KIV_BlitInfo* info) {
  // The key test wraps the reader, so it sees unpacked indexes before the table turns them into
  // pixels. For 2-bit indexes with the leftmost pixel in the high bits and `src_first_bit` 2,
  // pixel 1 starts at bit 4; (4 & 7) ^ 6 shifts the byte right by 2, and the mask 3 leaves the
  // index.
  forEachIndexSpan<Bits>(*info, skippingColorKey<Keyed>(*info, TableReader<Bytes>{info->table}));
}

// Blends the palette's colours by the alpha modulation. Their own alphas play no part.
template <bool Keyed>
void blendIndexes(const KIV_BlitInfo* info) {
  // Only the alpha of the modulation goes in. The map's table is not used either, since blending
  // needs colours and not finished destination pixels.
  const auto blend = updating(*info->dst_format, Interpolator{info->modulation.a});
  const auto draw = skippingColorKey<Keyed>(*info, [&](const uint8_t* indexes, uint8_t* to, int count) {
    SpanBuffer colors;
    // The count must not exceed what the buffer holds. For packed indexes forEachIndexSpan sees to
    // that by cutting rows into pieces of kSpanLength.
    decodeIndexes(*info->src_format->palette, indexes, colors.bytes, count);
    blend(colors.bytes, to, count);
  });
  // The depth is looked up at run time, so a single instance serves indexes of 1, 2, 4 and 8 bits.
  withIndexBits(*info->src_format, [&](auto bits) { forEachIndexSpan<bits>(*info, draw); });
}

// In these names the number after Index is the bits of an index, the one after To is the bytes of
// a destination pixel, and Key marks the routines that leave out pixels of the colour key.
constexpr KIV_BlitFunc KIV_BlitIndex1To1 = lookUp<1, 1, false>;
constexpr KIV_BlitFunc KIV_BlitIndex1To2 = lookUp<1, 2, false>;
constexpr KIV_BlitFunc KIV_BlitIndex1To3 = lookUp<1, 3, false>;
constexpr KIV_BlitFunc KIV_BlitIndex1To4 = lookUp<1, 4, false>;
constexpr KIV_BlitFunc KIV_BlitIndex1To1Key = lookUp<1, 1, true>;
constexpr KIV_BlitFunc KIV_BlitIndex1To2Key = lookUp<1, 2, true>;
constexpr KIV_BlitFunc KIV_BlitIndex1To3Key = lookUp<1, 3, true>;
constexpr KIV_BlitFunc KIV_BlitIndex1To4Key = lookUp<1, 4, true>;

constexpr KIV_BlitFunc KIV_BlitIndex2To1 = lookUp<2, 1, false>;
constexpr KIV_BlitFunc KIV_BlitIndex2To2 = lookUp<2, 2, false>;
constexpr KIV_BlitFunc KIV_BlitIndex2To3 = lookUp<2, 3, false>;
constexpr KIV_BlitFunc KIV_BlitIndex2To4 = lookUp<2, 4, false>;
constexpr KIV_BlitFunc KIV_BlitIndex2To1Key = lookUp<2, 1, true>;
constexpr KIV_BlitFunc KIV_BlitIndex2To2Key = lookUp<2, 2, true>;
constexpr KIV_BlitFunc KIV_BlitIndex2To3Key = lookUp<2, 3, true>;
constexpr KIV_BlitFunc KIV_BlitIndex2To4Key = lookUp<2, 4, true>;

constexpr KIV_BlitFunc KIV_BlitIndex4To1 = lookUp<4, 1, false>;
constexpr KIV_BlitFunc KIV_BlitIndex4To2 = lookUp<4, 2, false>;
constexpr KIV_BlitFunc KIV_BlitIndex4To3 = lookUp<4, 3, false>;
constexpr KIV_BlitFunc KIV_BlitIndex4To4 = lookUp<4, 4, false>;
constexpr KIV_BlitFunc KIV_BlitIndex4To1Key = lookUp<4, 1, true>;
constexpr KIV_BlitFunc KIV_BlitIndex4To2Key = lookUp<4, 2, true>;
constexpr KIV_BlitFunc KIV_BlitIndex4To3Key = lookUp<4, 3, true>;
constexpr KIV_BlitFunc KIV_BlitIndex4To4Key = lookUp<4, 4, true>;

// Indexes of 8 bits are already a byte each, so these read the source rows directly instead of
// through an unpacking buffer.
constexpr KIV_BlitFunc KIV_BlitIndex8To1 = lookUp<8, 1, false>;
constexpr KIV_BlitFunc KIV_BlitIndex8To2 = lookUp<8, 2, false>;
constexpr KIV_BlitFunc KIV_BlitIndex8To3 = lookUp<8, 3, false>;
constexpr KIV_BlitFunc KIV_BlitIndex8To4 = lookUp<8, 4, false>;
constexpr KIV_BlitFunc KIV_BlitIndex8To1Key = lookUp<8, 1, true>;
constexpr KIV_BlitFunc KIV_BlitIndex8To2Key = lookUp<8, 2, true>;
constexpr KIV_BlitFunc KIV_BlitIndex8To3Key = lookUp<8, 3, true>;
constexpr KIV_BlitFunc KIV_BlitIndex8To4Key = lookUp<8, 4, true>;

// By the destination's bytes per pixel.
using BlitTable = std::array<KIV_BlitFunc, 5>;

// Slot 0 is only a filler, so that a pixel size of 1 to 4 bytes can be the position without
// subtracting.
constexpr BlitTable KIV_Index1BlitTable = {nullptr, KIV_BlitIndex1To1, KIV_BlitIndex1To2, KIV_BlitIndex1To3,
                                           KIV_BlitIndex1To4};
constexpr BlitTable KIV_Index1KeyBlitTable = {nullptr, KIV_BlitIndex1To1Key, KIV_BlitIndex1To2Key, KIV_BlitIndex1To3Key,
                                              KIV_BlitIndex1To4Key};
constexpr BlitTable KIV_Index2BlitTable = {nullptr, KIV_BlitIndex2To1, KIV_BlitIndex2To2, KIV_BlitIndex2To3,
                                           KIV_BlitIndex2To4};
constexpr BlitTable KIV_Index2KeyBlitTable = {nullptr, KIV_BlitIndex2To1Key, KIV_BlitIndex2To2Key, KIV_BlitIndex2To3Key,
                                              KIV_BlitIndex2To4Key};
constexpr BlitTable KIV_Index4BlitTable = {nullptr, KIV_BlitIndex4To1, KIV_BlitIndex4To2, KIV_BlitIndex4To3,
                                           KIV_BlitIndex4To4};
constexpr BlitTable KIV_Index4KeyBlitTable = {nullptr, KIV_BlitIndex4To1Key, KIV_BlitIndex4To2Key, KIV_BlitIndex4To3Key,
                                              KIV_BlitIndex4To4Key};
constexpr BlitTable KIV_Index8BlitTable = {nullptr, KIV_BlitIndex8To1, KIV_BlitIndex8To2, KIV_BlitIndex8To3,
                                           KIV_BlitIndex8To4};
constexpr BlitTable KIV_Index8KeyBlitTable = {nullptr, KIV_BlitIndex8To1Key, KIV_BlitIndex8To2Key, KIV_BlitIndex8To3Key,
                                              KIV_BlitIndex8To4Key};

struct Routines {
  // A constexpr object can hold these references only because the tables they name have static
  // storage.
  const BlitTable& plain;
  const BlitTable& keyed;
  // One routine for all pixel sizes, as it takes the destination's layout from its format while
  // running.
  KIV_BlitFunc blending;
  KIV_BlitFunc keyed_blending;

  // The flags must match a case exactly: one flag more, such as KIV_COPY_NEAREST, gives null.
  // `dst_bytes` is used as a position without a check and has to be from 0 to 4.
  KIV_BlitFunc choose(uint32_t flags, int dst_bytes) const {
    switch (flags) {
      case 0: return plain[dst_bytes];
      case KIV_COPY_COLORKEY: return keyed[dst_bytes];
      // Blending works on colours, and a one-byte destination is refused here rather than blended.
      case kSurfaceAlphaFlags: return dst_bytes > 1 ? blending : nullptr;
      case kSurfaceAlphaFlags | KIV_COPY_COLORKEY: return dst_bytes > 1 ? keyed_blending : nullptr;
      default: return nullptr;
    }
  }
};

// These four names stand for two functions, since the depth is not part of the template.
constexpr KIV_BlitFunc KIV_BlitBitmapToNAlpha = blendIndexes<false>;
constexpr KIV_BlitFunc KIV_BlitBitmapToNAlphaKey = blendIndexes<true>;
constexpr KIV_BlitFunc KIV_BlitIndex8ToNAlpha = blendIndexes<false>;
constexpr KIV_BlitFunc KIV_BlitIndex8ToNAlphaKey = blendIndexes<true>;

constexpr Routines kIndex1 = {KIV_Index1BlitTable, KIV_Index1KeyBlitTable, KIV_BlitBitmapToNAlpha,
                              KIV_BlitBitmapToNAlphaKey};
constexpr Routines kIndex2 = {KIV_Index2BlitTable, KIV_Index2KeyBlitTable, KIV_BlitBitmapToNAlpha,
                              KIV_BlitBitmapToNAlphaKey};
constexpr Routines kIndex4 = {KIV_Index4BlitTable, KIV_Index4KeyBlitTable, KIV_BlitBitmapToNAlpha,
                              KIV_BlitBitmapToNAlphaKey};
constexpr Routines kIndex8 = {KIV_Index8BlitTable, KIV_Index8KeyBlitTable, KIV_BlitIndex8ToNAlpha,
                              KIV_BlitIndex8ToNAlphaKey};

}  // namespace
}  // namespace kiv::blit

// Gives null for 8-bit indexes, which have a chooser of their own, and for combinations of flags
// that Routines does not list.
KIV_BlitFunc KIV_ChooseBitmapBlitter(const KIV_Surface* src) {
  const kiv::blit::Request request(src);
  if (kiv::pixelType(request.src.format) == KIV_PIXELTYPE_INDEX8) return nullptr;
  // By the depth, which the pitch was made for, even where a made-up code has another type.
  switch (request.src.bits_per_pixel) {
    case 1: return kiv::blit::kIndex1.choose(request.flags, request.dst.bytes_per_pixel);
    case 2: return kiv::blit::kIndex2.choose(request.flags, request.dst.bytes_per_pixel);
    // Takes depth 4 and also every depth that has no case above.
    default: return kiv::blit::kIndex4.choose(request.flags, request.dst.bytes_per_pixel);
  }
}

// The source's format is not checked here, so the caller has to offer this chooser 8-bit indexes
// only.
KIV_BlitFunc KIV_ChooseIndex8Blitter(const KIV_Surface* src) {
  const kiv::blit::Request request(src);
  // Without alpha modulation the blend would be at full strength, because the palette's alphas
  // play no part, and that equals overwriting. Flags 0x110 therefore become 0x100 and pick a keyed
  // table routine. With any further flag, as in 0x112, they go on unchanged.
  const bool blends_opaquely = request.flags == (KIV_COPY_COLORKEY | KIV_COPY_BLEND);
  return kiv::blit::kIndex8.choose(blends_opaquely ? KIV_COPY_COLORKEY : request.flags, request.dst.bytes_per_pixel);
}
