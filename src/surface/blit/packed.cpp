// Conversions between formats that are not indexed, with or without a colour key. Nothing here modulates, so an alpha
// that the source lacks is always 255.
#include "surface/blit/codec.h"
#include "surface/blit/families.h"

namespace kiv::blit {
namespace {

template <class Source, class Target>
void convertFixed(const KIV_BlitInfo* info) {
  forEachRow(*info, [](const uint8_t* from, uint8_t* to, int count) {
    combineColors<Source, Target>(from, to, count, [](Rgba color, Rgba) { return color; });
  });
}

// RGB565 with the two bytes of a pixel widened apart and added up, so that green's greatest value comes out as 254.
struct Rgb565ByBytes {
  static constexpr int kBytes = 2;

  static Rgba load(const uint8_t* at) {
    const auto pixel = static_cast<uint16_t>(loadPixel<2>(at));
    // A multiplication that truncates as v * 255 / 31 does.
    const auto widen5 = [](uint16_t value) -> uint16_t { return static_cast<uint16_t>(value * 1053) >> 7; };
    // The top three bits of green widened as v * 8 * 255 / 63 truncates, plus the low three, is four times green plus
    // 3/8 of its top three bits.
    const auto green = static_cast<uint16_t>(((pixel >> 3) & 0xFC) + (((pixel >> 8) & 7) * 3 >> 3));
    // For pixel 0xFFFF red and blue are 31 * 1053 >> 7 = 255, and green is 252 + (7 * 3 >> 3) =
    // 254.
    return {widen5(pixel >> 11), green, widen5(pixel & 0x1F), kOpaque};
  }
};

// The fourth byte is set whether or not the destination takes it for alpha.
template <class Target>
constexpr KIV_BlitFunc KIV_Blit565ByTable = convertFixed<Rgb565ByBytes, Target>;

void reorderKeepingUnused(const KIV_BlitInfo* info) {
  forEachRow(*info, KIV_FindByteOrder(*info->src_format, *info->dst_format, UnusedByte::kKept));
}

// Between formats that differ only in whether they have alpha.
template <int Bytes>
auto fixingAlpha(const KIV_PixelFormat& to) {
  // A destination with alpha gets all its alpha bits set, so 0x00123456 becomes 0xFF123456 for
  // ARGB8888. One without alpha keeps the colour bits alone, so 0x80123456 becomes 0x00123456 for
  // RGB888. Both values are captured by copy, and the function does not refer to `to` after
  // returning.
  return [kept = to.a_mask ? ~0u : colorBits(to), alpha = to.a_mask](const uint8_t* from, uint8_t* row, int count) {
    convertRow<Bytes, Bytes>(from, row, count, [=](uint32_t pixel) { return (pixel & kept) | alpha; });
  };
}

template <int Bytes>
void fixAlpha(const KIV_BlitInfo* info) {
  forEachRow(*info, fixingAlpha<Bytes>(*info->dst_format));
}

// Hands the source straight to the encoder, which otherwise gets decoded pixels. That is right
// only for 32-bit sources with the colour masks of RGB888, as choosePlain makes sure.
void KIV_Blit32To332(const KIV_BlitInfo* info) {
  forEachRow(*info, [&](const uint8_t* from, uint8_t* to, int count) { encode332(info->table, from, to, count); });
}

template <bool Keyed>
void convertTo332(const KIV_BlitInfo* info) {
  const auto encode = [&](const uint8_t* from, uint8_t* to, int count) { encode332(info->table, from, to, count); };
  forEachSpan(*info, skippingColorKey<Keyed>(*info, decoding(*info->src_format, encode)));
}

auto converting(const KIV_BlitInfo& info) {
  // The codec is built once for a blit and moves into the function, which is returned and so must
  // not refer to a local.
  return decoding(*info.src_format, [codec = Codec(*info.dst_format)](const uint8_t* from, uint8_t* to, int count) {
    codec.encode(from, to, count);
  });
}

bool onlyMovesBytes(const KIV_BlitInfo& info) {
  return hasByteChannels(*info.src_format) && hasByteChannels(*info.dst_format);
}

// Alpha is left out of the comparison, so RGB888 and ARGB8888 count as having the same colours.
bool haveSameColors32(const KIV_PixelFormat& a, const KIV_PixelFormat& b) {
  return a.bytes_per_pixel == 4 && b.bytes_per_pixel == 4 && colorMasks(a) == colorMasks(b);
}

void convert(const KIV_BlitInfo* info) {
  // Where each channel is a whole byte in both formats, moving bytes is enough; other pairs have
  // to be decoded and encoded again.
  if (onlyMovesBytes(*info)) return forEachRow(*info, KIV_FindByteOrder(*info->src_format, *info->dst_format));
  forEachSpan(*info, converting(*info));
}

// Copies pixels as they stand, so both formats must have the same layout. The callers see to it:
// one asks for identity, the other for equal 32-bit colours and alpha on both sides.
void copyKeyed(const KIV_BlitInfo* info) {
  const Key key = colorKeyOf(*info->src_format, info->color_key);
  forEachRow(*info,
             [&](const uint8_t* from, uint8_t* to, int count) { copyUnkeyed(*info, key, from, from, to, count); });
}

void convertKeyed(const KIV_BlitInfo* info) {
  const KIV_PixelFormat& from = *info->src_format;
  const KIV_PixelFormat& to = *info->dst_format;
  Key key = colorKeyOf(from, info->color_key);
  if (haveSameColors32(from, to)) {
    // With alpha on both sides the pixel goes over unchanged. In the other cases alpha has to be
    // set or cleared on the way, so a plain copy will not do.
    if (from.a_mask && to.a_mask) return copyKeyed(info);
    return forEachSpan(*info, skipping(*info, key, fixingAlpha<4>(to)));
  }
  if (!onlyMovesBytes(*info)) return forEachSpan(*info, skipping(*info, key, converting(*info)));
  // A pixel of three bytes is at most 0xFFFFFF, so a key of 0xFF112233 could not equal it until
  // cut down to 0x112233.
  if (from.bytes_per_pixel == 3) key.value &= 0xFFFFFF;  // Here alone, the key is compared byte by byte.
  forEachSpan(*info, skipping(*info, key, KIV_FindByteOrder(from, to)));
}

// Whether alpha is carried over or filled in follows from the masks, so one function serves both routines of a pair.
constexpr KIV_BlitFunc KIV_BlitPackedConvert = convert;
constexpr KIV_BlitFunc KIV_BlitPackedConvertKeepAlpha = convert;
constexpr KIV_BlitFunc KIV_BlitKeyedConvert = convertKeyed;
constexpr KIV_BlitFunc KIV_BlitKeyedConvertKeepAlpha = convertKeyed;
constexpr KIV_BlitFunc KIV_BlitKeyed16Same = copyKeyed;
constexpr KIV_BlitFunc KIV_BlitPackedTo332 = convertTo332<false>;
constexpr KIV_BlitFunc KIV_BlitKeyedTo332 = convertTo332<true>;
constexpr KIV_BlitFunc KIV_BlitSameLayoutFixAlpha = fixAlpha<4>;
constexpr KIV_BlitFunc KIV_Blit555AddAlpha = fixAlpha<2>;
// Copying and swapping share one function, because the byte order worked out from the two formats
// already tells them apart.
constexpr KIV_BlitFunc KIV_BlitCopy24Or32 = reorderKeepingUnused;
constexpr KIV_BlitFunc KIV_BlitSwapRB24Or32 = reorderKeepingUnused;
constexpr KIV_BlitFunc KIV_Blit565ToARGB = KIV_Blit565ByTable<Argb8888>;
constexpr KIV_BlitFunc KIV_Blit565ToABGR = KIV_Blit565ByTable<Abgr8888>;
constexpr KIV_BlitFunc KIV_Blit565ToRGBA = KIV_Blit565ByTable<Rgba8888>;
constexpr KIV_BlitFunc KIV_Blit565ToBGRA = KIV_Blit565ByTable<Bgra8888>;
constexpr KIV_BlitFunc KIV_Blit32To565 = convertFixed<Xrgb8888, Rgb565>;
constexpr KIV_BlitFunc KIV_Blit32To555 = convertFixed<Xrgb8888, Rgb555>;

// One bit for each case, so that a table row can accept several. 3, for instance, takes
// destinations without alpha and those whose alpha must be filled in.
enum AlphaCase : uint32_t { kNoAlpha = 1, kSetAlpha = 2, kCopyAlpha = 4, kAnyAlpha = 7 };

constexpr ChannelMasks kRgb = Xrgb8888::kMasks;
constexpr ChannelMasks kBgr = Xbgr8888::kMasks;
// The alpha mask stays 0 here, since rows are compared by colour masks and tell of alpha in
// `alpha_cases`.
constexpr ChannelMasks kRgbx = {0xFF000000, 0x00FF0000, 0x0000FF00};
constexpr ChannelMasks kBgrx = {0x0000FF00, 0x00FF0000, 0xFF000000};
constexpr ChannelMasks kBgr555 = {0x001F, 0x03E0, 0x7C00};

struct PackedRow {
  int src_bytes;
  ChannelMasks src_colors;
  int dst_bytes;
  ChannelMasks dst_colors;
  uint32_t alpha_cases;
  KIV_BlitFunc routine;
};

// Searched from the top, and the first match is taken. Pairs of 32-bit formats with equal colours
// are not listed, as choosePlain deals with them after the search. The rows from 4 bytes to 2
// accept only destinations without alpha, so others go to the general conversion.
constexpr PackedRow KIV_PackedBlitTable[] = {
    {2, Rgb565::kMasks, 4, kRgb, kAnyAlpha, KIV_Blit565ToARGB},
    {2, Rgb565::kMasks, 4, kBgr, kAnyAlpha, KIV_Blit565ToABGR},
    {2, Rgb565::kMasks, 4, kRgbx, kAnyAlpha, KIV_Blit565ToRGBA},
    {2, Rgb565::kMasks, 4, kBgrx, kAnyAlpha, KIV_Blit565ToBGRA},
    {2, Rgb555::kMasks, 2, Rgb555::kMasks, kSetAlpha, KIV_Blit555AddAlpha},
    {2, kBgr555, 2, kBgr555, kSetAlpha, KIV_Blit555AddAlpha},

    {3, kBgr, 4, kBgr, kNoAlpha | kSetAlpha, KIV_BlitCopy24Or32},
    {3, kRgb, 4, kRgb, kNoAlpha | kSetAlpha, KIV_BlitCopy24Or32},
    {3, kBgr, 4, kRgb, kNoAlpha | kSetAlpha, KIV_BlitSwapRB24Or32},
    {3, kRgb, 4, kBgr, kNoAlpha | kSetAlpha, KIV_BlitSwapRB24Or32},
    {3, kBgr, 3, kRgb, kNoAlpha, KIV_BlitSwapRB24Or32},
    {3, kRgb, 3, kBgr, kNoAlpha, KIV_BlitSwapRB24Or32},

    {4, kBgr, 3, kBgr, kNoAlpha | kSetAlpha, KIV_BlitCopy24Or32},
    {4, kRgb, 3, kRgb, kNoAlpha | kSetAlpha, KIV_BlitCopy24Or32},
    {4, kBgr, 3, kRgb, kNoAlpha | kSetAlpha, KIV_BlitSwapRB24Or32},
    {4, kRgb, 3, kBgr, kNoAlpha | kSetAlpha, KIV_BlitSwapRB24Or32},
    {4, kBgr, 4, kRgb, kAnyAlpha, KIV_BlitSwapRB24Or32},
    {4, kRgb, 4, kBgr, kAnyAlpha, KIV_BlitSwapRB24Or32},
    {4, kRgb, 2, Rgb565::kMasks, kNoAlpha, KIV_Blit32To565},
    {4, kRgb, 2, Rgb555::kMasks, kNoAlpha, KIV_Blit32To555},
};

AlphaCase alphaCaseOf(const Request& request) {
  // The destination is asked first: where it has no alpha, that of the source makes no difference,
  // so ARGB8888 to RGB888 is kNoAlpha.
  if (!request.dst.a_mask) return kNoAlpha;
  return request.src.a_mask ? kCopyAlpha : kSetAlpha;
}

KIV_BlitFunc chooseKeyed(const Request& request) {
  // Pixels of two bytes that mean the same on both sides need no conversion, only the test against
  // the key.
  if (request.src.bytes_per_pixel == 2 && request.identity) return KIV_BlitKeyed16Same;
  if (request.dst.bytes_per_pixel == 1) return KIV_BlitKeyedTo332;
  return alphaCaseOf(request) == kCopyAlpha ? KIV_BlitKeyedConvertKeepAlpha : KIV_BlitKeyedConvert;
}

KIV_BlitFunc choosePlain(const Request& request) {
  const KIV_PixelFormat& src = request.src;
  const KIV_PixelFormat& dst = request.dst;
  if (dst.bits_per_pixel == 8) {
    // Only the colours are compared, so a source with alpha such as ARGB8888 takes the short way
    // too.
    return src.bytes_per_pixel == 4 && colorMasks(src) == kRgb ? KIV_Blit32To332 : KIV_BlitPackedTo332;
  }
  const AlphaCase alpha_case = alphaCaseOf(request);
  for (const PackedRow& row : KIV_PackedBlitTable) {
    // The sizes are compared as well as the masks, because formats of 3 and of 4 bytes can have
    // the same colour masks.
    if (row.src_bytes == src.bytes_per_pixel && row.src_colors == colorMasks(src) &&
        row.dst_bytes == dst.bytes_per_pixel && row.dst_colors == colorMasks(dst) && (row.alpha_cases & alpha_case)) {
      return row.routine;
    }
  }
  // No row matched. Equal 32-bit colours then need only their alpha set or cleared, which spares
  // decoding; the rest is converted in general.
  if (alpha_case != kCopyAlpha) return haveSameColors32(src, dst) ? KIV_BlitSameLayoutFixAlpha : KIV_BlitPackedConvert;
  // Both sides have alpha here. With all four masks equal the pixels are the same bit for bit, and
  // whole rows can be copied.
  return haveSameColors32(src, dst) && src.a_mask == dst.a_mask ? KIV_BlitCopyRows : KIV_BlitPackedConvertKeepAlpha;
}

}  // namespace
}  // namespace kiv::blit

// Takes plain copies and those with a colour key as the only flag. Modulation, blending or scaling
// gives null, also when combined with a key.
KIV_BlitFunc KIV_ChoosePackedBlitter(const KIV_Surface* src) {
  const kiv::blit::Request request(src);
  if (request.flags == KIV_COPY_COLORKEY) return kiv::blit::chooseKeyed(request);
  return request.flags == 0 ? kiv::blit::choosePlain(request) : nullptr;
}
