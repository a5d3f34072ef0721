/*
 * Blends a brush into the pixels of a surface, for rectangles, points and lines. A layout type
 * knows how to read, blend and write one pixel; the shape templates apply it over an area, and two
 * functions at the end pick the instance that fits a pixel format. Rectangles in four-byte layouts
 * take another path, by rules for each byte. No routine here checks coordinates against the
 * surface, so shapes must be clipped before they arrive.
 */
#include "render/software/blend_routines.h"

#include <cstddef>

#include "base/support/vectorize.h"
#include "surface/format.h"
#include "surface/surface.h"

using namespace kiv;
using namespace kiv::render;

namespace {

// A layout that is known when compiling. Bits that belong to no channel become 0.
template <class Layout>
struct Fixed {
  static constexpr int kBytes = Layout::kBytes;

  // The format goes unused, but the signature has to match that of Masked, since the shape
  // templates call either.
  static void paint(const KIV_PixelFormat& /*format*/, const Brush& brush, uint8_t* at) {
    Layout::store(at, brush.over(Layout::load(at)));
  }
};

// Opaque sets every alpha bit of the result, whatever the brush says; blended runs the brush's
// alpha rule on the old alpha.
enum class Alpha { kOpaque, kBlended };

// A layout that is read from the format, whose channels have at most 8 bits.
template <int Bytes, Alpha kAlpha>
struct Masked {
  static constexpr int kBytes = Bytes;

  static void paint(const KIV_PixelFormat& format, const Brush& brush, uint8_t* at) {
    const uint32_t under = loadPixel<Bytes>(at);
    // Widens a channel to 8 bits by table, applies the rule, drops the extra low bits and shifts
    // the rest into place. For a 5-bit red with shift 11 and loss 3, a result of 200 becomes 200
    // >> 3 = 25, and 25 << 11 = 0xC800.
    const auto field = [=](ChannelRule rule, uint32_t mask, uint8_t shift, uint8_t loss) {
      return uint32_t{rule.apply(KIV_ExpandByteTables[loss][(under & mask) >> shift])} >> loss << shift;
    };
    // In a format without alpha the mask is 0, so the opaque case adds nothing.
    const uint32_t alpha =
        kAlpha == Alpha::kBlended ? field(brush.alpha, format.a_mask, format.a_shift, format.a_loss) : format.a_mask;
    // All channels come from the pixel as it was read, and bits outside the four masks end up 0.
    storePixel<Bytes>(at, field(brush.red, format.r_mask, format.r_shift, format.r_loss) |
                              field(brush.green, format.g_mask, format.g_shift, format.g_loss) |
                              field(brush.blue, format.b_mask, format.b_shift, format.b_loss) | alpha);
  }
};

using Generic16 = Masked<2, Alpha::kOpaque>;
using Generic32 = Masked<4, Alpha::kOpaque>;
using Generic32A = Masked<4, Alpha::kBlended>;
using Rgba5551 = Masked<2, Alpha::kBlended>;  // Of the 2-byte formats with alpha, the only one that has it blended.

// Format and brush are copies, which no store to a pixel can alias.
template <class Layout>
KIV_VECTORIZED void paintRow(const KIV_PixelFormat format, const Brush brush, uint8_t* pixels, ptrdiff_t count) {
  // A count of 0 or less paints nothing.
  for (ptrdiff_t i = 0; i < count; ++i) Layout::paint(format, brush, pixels + i * Layout::kBytes);
}

// For four bytes the layout gives only its size: the rules come from the surface's format, and
// Layout::paint() is not called. A change to such a paint() therefore reaches points and lines but
// not fills.
template <class Layout>
void blendRect(KIV_Surface& dst, const KIV_Rect& rect, const Brush& brush) {
  if constexpr (Layout::kBytes == 4) {
    // Worked out once for the whole rectangle, not for each row.
    const ByteRules rules = byteRulesOf(brush, *dst.format);
    for (int y = rect.y; y < rect.y + rect.h; ++y) paintBytes(pixelAt(dst, rect.x, y), rect.w, rules);
  } else {
    for (int y = rect.y; y < rect.y + rect.h; ++y)
      paintRow<Layout>(*dst.format, brush, pixelAt(dst, rect.x, y), rect.w);
  }
}

template <class Layout>
void blendPoint(KIV_Surface& dst, const KIV_Point& point, const Brush& brush) {
  Layout::paint(*dst.format, brush, pixelAt(dst, point.x, point.y));
}

// Each point of the walk finds its own address, so the line may run in any direction.
template <class Layout>
void blendLine(KIV_Surface& dst, const LineWalk& line, const Brush& brush) {
  line.forEach([&](KIV_Point point) { blendPoint<Layout>(dst, point, brush); });
}

// Chooses at each call, by the size of the surface's pixels. Every size but 2 counts as four
// bytes, so pickAreaFuncs() must hand these out for those two sizes only.
template <auto kForTwoBytes, auto kForFourBytes, class Shape>
void byPixelSize(KIV_Surface& dst, const Shape& shape, const Brush& brush) {
  (dst.format->bytes_per_pixel == 2 ? kForTwoBytes : kForFourBytes)(dst, shape, brush);
}

constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_RGB555 = blendRect<Fixed<Rgb555>>;
constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_RGB565 = blendRect<Fixed<Rgb565>>;
constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_XRGB8888 = blendRect<Fixed<Xrgb8888>>;
constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_ARGB8888 = blendRect<Fixed<Argb8888>>;
constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_RGB = byPixelSize<blendRect<Generic16>, blendRect<Generic32>>;
constexpr BlendFunc<KIV_Rect> KIV_BlendFillRect_RGBA = byPixelSize<blendRect<Rgba5551>, blendRect<Generic32A>>;

constexpr BlendFunc<KIV_Point> KIV_BlendPoint_RGB555 = blendPoint<Fixed<Rgb555>>;
constexpr BlendFunc<KIV_Point> KIV_BlendPoint_RGB565 = blendPoint<Fixed<Rgb565>>;
constexpr BlendFunc<KIV_Point> KIV_BlendPoint_XRGB8888 = blendPoint<Fixed<Xrgb8888>>;
constexpr BlendFunc<KIV_Point> KIV_BlendPoint_ARGB8888 = blendPoint<Fixed<Argb8888>>;
constexpr BlendFunc<KIV_Point> KIV_BlendPoint_RGB = byPixelSize<blendPoint<Generic16>, blendPoint<Generic32>>;
constexpr BlendFunc<KIV_Point> KIV_BlendPoint_RGBA = byPixelSize<blendPoint<Rgba5551>, blendPoint<Generic32A>>;

constexpr BlendFunc<LineWalk> KIV_BlendLine_RGB555 = blendLine<Fixed<Rgb555>>;
constexpr BlendFunc<LineWalk> KIV_BlendLine_RGB565 = blendLine<Fixed<Rgb565>>;
constexpr BlendFunc<LineWalk> KIV_BlendLine_XRGB8888 = blendLine<Fixed<Xrgb8888>>;
constexpr BlendFunc<LineWalk> KIV_BlendLine_ARGB8888 = blendLine<Fixed<Argb8888>>;
// Lines have separate instances for each size, because KIV_PickBlendLineFunc() settles the size
// when it picks.
constexpr BlendFunc<LineWalk> KIV_BlendLine_Generic16 = blendLine<Generic16>;
constexpr BlendFunc<LineWalk> KIV_BlendLine_Generic32 = blendLine<Generic32>;
constexpr BlendFunc<LineWalk> KIV_BlendLine_Generic32A = blendLine<Generic32A>;

// Masked handles channels of at most 8 bits, so a four-byte format with wider ones, such as 10
// bits for each colour, must not pass.
bool isFourByteColor(const KIV_PixelFormat& format) { return format.bytes_per_pixel == 4 && !hasWideChannels(format); }

}  // namespace

// Exact layouts come first, since the generic ones would accept these formats as well. Two-byte
// formats with alpha get an empty pair, except RGBA5551, and so do pixels of other sizes.
AreaFuncs kiv::render::pickAreaFuncs(const KIV_PixelFormat& format) {
  switch (format.format) {
    case KIV_PIXELFORMAT_RGB555: return {KIV_BlendFillRect_RGB555, KIV_BlendPoint_RGB555};
    case KIV_PIXELFORMAT_RGB565: return {KIV_BlendFillRect_RGB565, KIV_BlendPoint_RGB565};
    case KIV_PIXELFORMAT_RGB888: return {KIV_BlendFillRect_XRGB8888, KIV_BlendPoint_XRGB8888};
    case KIV_PIXELFORMAT_ARGB8888: return {KIV_BlendFillRect_ARGB8888, KIV_BlendPoint_ARGB8888};
    default: break;
  }
  const bool four_bytes = isFourByteColor(format);
  if (format.a_mask == 0 && (four_bytes || format.bytes_per_pixel == 2)) {
    return {KIV_BlendFillRect_RGB, KIV_BlendPoint_RGB};
  }
  if (four_bytes || format.format == KIV_PIXELFORMAT_RGBA5551) return {KIV_BlendFillRect_RGBA, KIV_BlendPoint_RGBA};
  return {};
}

// Accepts more formats than pickAreaFuncs() does: a two-byte format with alpha that is not named
// here still gets a routine, one that sets its alpha bits in full. Null means that no routine
// fits.
BlendFunc<LineWalk> KIV_PickBlendLineFunc(const KIV_PixelFormat& format) {
  switch (format.format) {
    case KIV_PIXELFORMAT_ARGB1555:  // Its alpha bit is cleared.
    case KIV_PIXELFORMAT_RGB555: return KIV_BlendLine_RGB555;
    case KIV_PIXELFORMAT_RGB565: return KIV_BlendLine_RGB565;
    case KIV_PIXELFORMAT_RGBA5551: return blendLine<Rgba5551>;
    case KIV_PIXELFORMAT_RGB888: return KIV_BlendLine_XRGB8888;
    case KIV_PIXELFORMAT_ARGB8888: return KIV_BlendLine_ARGB8888;
    default: break;
  }
  if (format.bytes_per_pixel == 2) return KIV_BlendLine_Generic16;
  if (!isFourByteColor(format)) return nullptr;
  return format.a_mask != 0 ? KIV_BlendLine_Generic32A : KIV_BlendLine_Generic32;
}
