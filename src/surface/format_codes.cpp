// Format codes: their names, and the way between codes and channel masks.
#include <array>
#include <optional>

#include "base/support/failure.h"
#include "surface/format.h"

namespace kiv {
namespace {

struct NamedFormat {
  KIV_PixelFormatEnum code;
  const char* name;
};

// Takes the name from the identifier itself, so that the two cannot differ.
#define NAMED(code) \
  { code, #code }
// Serves both the lookup of names and the search by masks, so a packed format left out here is
// found by neither.
constexpr NamedFormat kNamedFormats[] = {
    NAMED(KIV_PIXELFORMAT_INDEX1LSB), NAMED(KIV_PIXELFORMAT_INDEX1MSB),    NAMED(KIV_PIXELFORMAT_INDEX2LSB),
    NAMED(KIV_PIXELFORMAT_INDEX2MSB), NAMED(KIV_PIXELFORMAT_INDEX4LSB),    NAMED(KIV_PIXELFORMAT_INDEX4MSB),
    NAMED(KIV_PIXELFORMAT_INDEX8),    NAMED(KIV_PIXELFORMAT_RGB332),       NAMED(KIV_PIXELFORMAT_RGB444),
    NAMED(KIV_PIXELFORMAT_BGR444),    NAMED(KIV_PIXELFORMAT_RGB555),       NAMED(KIV_PIXELFORMAT_BGR555),
    NAMED(KIV_PIXELFORMAT_ARGB4444),  NAMED(KIV_PIXELFORMAT_RGBA4444),     NAMED(KIV_PIXELFORMAT_ABGR4444),
    NAMED(KIV_PIXELFORMAT_BGRA4444),  NAMED(KIV_PIXELFORMAT_ARGB1555),     NAMED(KIV_PIXELFORMAT_RGBA5551),
    NAMED(KIV_PIXELFORMAT_ABGR1555),  NAMED(KIV_PIXELFORMAT_BGRA5551),     NAMED(KIV_PIXELFORMAT_RGB565),
    NAMED(KIV_PIXELFORMAT_BGR565),    NAMED(KIV_PIXELFORMAT_RGB24),        NAMED(KIV_PIXELFORMAT_BGR24),
    NAMED(KIV_PIXELFORMAT_RGB888),    NAMED(KIV_PIXELFORMAT_RGBX8888),     NAMED(KIV_PIXELFORMAT_BGR888),
    NAMED(KIV_PIXELFORMAT_BGRX8888),  NAMED(KIV_PIXELFORMAT_ARGB8888),     NAMED(KIV_PIXELFORMAT_RGBA8888),
    NAMED(KIV_PIXELFORMAT_ABGR8888),  NAMED(KIV_PIXELFORMAT_BGRA8888),     NAMED(KIV_PIXELFORMAT_ARGB2101010),
    NAMED(KIV_PIXELFORMAT_YV12),      NAMED(KIV_PIXELFORMAT_IYUV),         NAMED(KIV_PIXELFORMAT_YUY2),
    NAMED(KIV_PIXELFORMAT_UYVY),      NAMED(KIV_PIXELFORMAT_YVYU),         NAMED(KIV_PIXELFORMAT_NV12),
    NAMED(KIV_PIXELFORMAT_NV21),      NAMED(KIV_PIXELFORMAT_EXTERNAL_OES),
};
#undef NAMED

// By KIV_PackedLayout - 1: the four fields, from the most significant down.
constexpr std::array<uint32_t, 4> kLayoutFields[] = {
    {0, 0xE0, 0x1C, 0x03},
    {0xF000, 0x0F00, 0x00F0, 0x000F},
    {0x8000, 0x7C00, 0x03E0, 0x001F},
    {0xF800, 0x07C0, 0x003E, 0x0001},
    {0, 0xF800, 0x07E0, 0x001F},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {0xC0000000, 0x3FF00000, 0x000FFC00, 0x000003FF},
    {0xFFC00000, 0x003FF000, 0x00000FFC, 0x00000003},
};

// By KIV_PackedOrder - 1: what each of those fields holds.
constexpr const char* kOrderChannels[] = {"XRGB", "RGBX", "ARGB", "RGBA", "XBGR", "BGRX", "ABGR", "BGRA"};

// These two are not packed, so without a case of their own masksOf() would give them empty masks.
// Red is the lowest of the three bytes in RGB24 and the highest in BGR24.
constexpr ChannelMasks kRgb24Masks = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr ChannelMasks kBgr24Masks = {0xFF0000, 0x00FF00, 0x0000FF};

// No format has these masks, but callers that pass them have always been given RGB565.
constexpr ChannelMasks kRgb565Alias = {0x003F, 0x07C0, 0xF800};

// Formats of three bytes or more count their unused bits too: RGB888 has 24 significant bits in 4
// bytes and gives 32. Smaller ones give the bits of the code, 15 for RGB555 and 1 for INDEX1MSB.
int reportedBits(KIV_PixelFormatEnum code) {
  return bytesPerPixel(code) < 3 ? bitsPerPixel(code) : bytesPerPixel(code) * 8;
}

// Empty masks are a valid answer, as for indexed formats. Only a packed code whose layout or order
// is not in the tables gives nullopt.
std::optional<ChannelMasks> masksOf(KIV_PixelFormatEnum code) {
  if (code == KIV_PIXELFORMAT_RGB24) return kRgb24Masks;
  if (code == KIV_PIXELFORMAT_BGR24) return kBgr24Masks;
  ChannelMasks masks;
  if (!isPacked(code)) return masks;

  // The tables start at the field value 1. A value of 0 wraps around to 0xFFFFFFFF, so the one
  // comparison below turns it away together with values that are too large.
  const uint32_t layout = pixelLayout(code) - 1;
  const uint32_t order = pixelOrder(code) - 1;
  if (layout >= std::size(kLayoutFields) || order >= std::size(kOrderChannels)) return std::nullopt;
  // Letters and fields advance together. Over the 8888 fields, ARGB gives 0xFF000000 to alpha and
  // 0x00FF0000 to red; with XRGB the first field falls to the default case and alpha stays 0.
  for (const char* channel = kOrderChannels[order]; const uint32_t field : kLayoutFields[layout]) {
    switch (*channel++) {
      case 'R': masks.r = field; break;
      case 'G': masks.g = field; break;
      case 'B': masks.b = field; break;
      case 'A': masks.a = field; break;
      default: break;
    }
  }
  return masks;
}

// The format of a depth whose masks need not be looked at any further, or 0.
KIV_PixelFormatEnum formatByRedMask(int bpp, uint32_t red) {
  // A red mask of 0 asks for the usual format of the depth, such as RGB565 for 16. Any other gives
  // 0, which sends the caller on to packedFormatByMasks().
  const auto by_default = [&](KIV_PixelFormatEnum code) { return red == 0 ? code : 0; };
  switch (bpp) {
    case 1: return KIV_PIXELFORMAT_INDEX1MSB;
    case 2: return KIV_PIXELFORMAT_INDEX2MSB;
    case 4: return KIV_PIXELFORMAT_INDEX4MSB;
    case 8: return by_default(KIV_PIXELFORMAT_INDEX8);
    case 12: return by_default(KIV_PIXELFORMAT_RGB444);
    case 15: return by_default(KIV_PIXELFORMAT_RGB555);
    case 16: return by_default(KIV_PIXELFORMAT_RGB565);
    case 24:
      // Red alone tells the two byte orders apart. They have to be settled here, as the later
      // search considers packed formats only.
      if (red == kRgb24Masks.r) return KIV_PIXELFORMAT_RGB24;
      if (red == kBgr24Masks.r) return KIV_PIXELFORMAT_BGR24;
      return by_default(KIV_PIXELFORMAT_BGR24);
    case 32: return by_default(KIV_PIXELFORMAT_RGB888);
    default: return KIV_PIXELFORMAT_UNKNOWN;
  }
}

KIV_PixelFormatEnum packedFormatByMasks(int bpp, const ChannelMasks& masks) {
  const auto depth = [](int bits) { return bits == 15 ? 16 : bits; };  // Callers mix the two up.
  if (depth(bpp) == 16 && masks == kRgb565Alias) return KIV_PIXELFORMAT_RGB565;
  for (const auto& [code, name] : kNamedFormats) {
    // Depths 15 and 16 count as equal, so the masks 0x7C00, 0x03E0 and 0x001F without alpha give
    // RGB555 for either.
    if (isPacked(code) && depth(reportedBits(code)) == depth(bpp) && masksOf(code) == masks) return code;
  }
  return KIV_PIXELFORMAT_UNKNOWN;
}

}  // namespace

bool hasConsistentSize(KIV_PixelFormatEnum code) {
  const int bits = reportedBits(code);
  if (isIndexed(code) && bits != 8) return bits == 1 || bits == 2 || bits == 4;
  const int bytes_in_pitch = bitsPerPixel(code) < 8 ? 0 : bytesPerPixel(code);
  // RGB565 needs 2 bytes and has 2. A code that claims 16 bits in 1 byte needs 2, has 1 and is
  // refused.
  return (bits + 7) / 8 <= bytes_in_pitch;
}

}  // namespace kiv

const char* KIV_GetPixelFormatName(KIV_PixelFormatEnum format) {
  for (const auto& [code, name] : kiv::kNamedFormats) {
    if (code == format) return name;
  }
  return "KIV_PIXELFORMAT_UNKNOWN";
}

KIV_Bool KIV_PixelFormatEnumToMasks(KIV_PixelFormatEnum format, int* bpp, uint32_t* r_mask, uint32_t* g_mask,
                                    uint32_t* b_mask, uint32_t* a_mask) {
  if (kiv::isFourCC(format)) {
    kiv::fail("FOURCC pixel formats are not supported");
    return KIV_FALSE;
  }
  const std::optional<kiv::ChannelMasks> known = kiv::masksOf(format);
  // A packed code with unknown fields still fills the outputs, with masks of 0, before it fails. A
  // FOURCC has returned by now and leaves them untouched.
  const kiv::ChannelMasks masks = known.value_or(kiv::ChannelMasks{});
  *bpp = kiv::reportedBits(format);
  *r_mask = masks.r;
  *g_mask = masks.g;
  *b_mask = masks.b;
  *a_mask = masks.a;
  if (!known) kiv::unknownFormat();
  return known.has_value();
}

KIV_PixelFormatEnum KIV_MasksToPixelFormatEnum(int bpp, uint32_t r_mask, uint32_t g_mask, uint32_t b_mask,
                                               uint32_t a_mask) {
  // A 0 means that all the masks have to decide: 8 bits with 0xE0, 0x1C and 0x03 end up as RGB332.
  const KIV_PixelFormatEnum code = kiv::formatByRedMask(bpp, r_mask);
  return code ? code : kiv::packedFormatByMasks(bpp, {r_mask, g_mask, b_mask, a_mask});
}
