// Unscaled blending of sources that are not indexed: by each pixel's alpha, or by the alpha modulation where the source
// has no alpha of its own.
#include "surface/blit/blending.h"
#include "surface/blit/codec.h"
#include "surface/blit/families.h"

namespace kiv::blit {
namespace {

constexpr uint32_t kTopByte = Argb8888::kAlphaMask;

// Blends by the source's alpha or by the alpha modulation: the other one is 255.
auto interpolating(const KIV_BlitInfo& info) {
  return decoding(*info.src_format, updating(*info.dst_format, Interpolator{info.modulation.a}));
}

void KIV_AlphaBlit_PixelGeneric(const KIV_BlitInfo* info) {
  const Key transparent = {info->src_format->a_mask, 0};
  // With an empty mask every pixel would match the key and be skipped, so a source without alpha
  // bits is blended without one. Otherwise pixels whose alpha bits are all 0 leave the destination
  // as it is.
  if (!transparent.mask) return forEachSpan(*info, interpolating(*info));
  forEachSpan(*info, skipping(*info, transparent, interpolating(*info)));
}

template <bool Keyed>
void blendSurface(const KIV_BlitInfo* info) {
  // A modulation of 0 would change nothing, so the destination is not even read.
  if (info->modulation.a > 0) forEachSpan(*info, skippingColorKey<Keyed>(*info, interpolating(*info)));
}

// Every pixel goes through the 3-3-2 cube, even under an alpha of 0.
template <bool Keyed>
void blendOntoPalette(const KIV_BlitInfo* info) {
  // The indexes already in the destination are looked up in its palette, blended as colours and
  // turned back into indexes through the table. They must be decoded first, as the last step
  // overwrites them.
  const auto blend = [&](const uint8_t* from, uint8_t* to, int count) {
    SpanBuffer colors;
    decodeIndexes(*info->dst_format->palette, to, colors.bytes, count);
    Interpolator{info->modulation.a}(from, colors.bytes, count);
    encode332(info->table, colors.bytes, to, count);
  };
  forEachSpan(*info, skippingColorKey<Keyed>(*info, decoding(*info->src_format, blend)));
}

template <bool SwapsRedAndBlue>
void blendPixels32(const KIV_BlitInfo* info) {
  forEachPixel<4, 4>(*info, [](uint32_t src, uint32_t dst) {
    // Alpha and green stay while the outer two colours trade places: 0x80112233 splits into
    // 0x80002200 and 0x00110033, the latter rotates to 0x00330011, and together they give
    // 0x80332211.
    if (SwapsRedAndBlue) src = (src & 0xFF00FF00) | std::rotl(src & 0x00FF00FF, 16);
    const uint32_t alpha = src >> 24;
    // The destination's alpha counts for what the source leaves uncovered: with 128 in both, 128 *
    // 127 >> 8 is 63 and the sum 191. The sum cannot exceed 255, so it fits the top byte.
    const uint32_t mixed_alpha = alpha + ((dst >> 24) * (255 - alpha) >> 8);
    const uint32_t mixed = mixBytes(src, dst, alpha) | mixed_alpha << 24;
    // Shifting by 8 divides by 256 rather than 255, so at a source alpha of 0 a destination alpha
    // of 255 would sink to 254. Taking the destination unchanged avoids that loss.
    return choose(alpha == 0, dst, choose(alpha == 255, src, mixed));
  });
}

// Serves both channel orders: the source's lowest byte goes to the destination's lowest field.
template <class Spread16>
void blendPixelsOnto16(const KIV_BlitInfo* info) {
  forEachPixel<4, 2>(*info, [](uint32_t src, uint32_t dst) {
    // Five bits of alpha match the precision of the fields: 128 becomes 16. Values up to 7 become
    // 0 and leave the destination alone, and those from 248 become 31 and replace it.
    const uint32_t alpha5 = src >> 27;
    const uint32_t narrowed = Spread16::Layout::pack(Argb8888::unpack(src));
    const uint32_t mixed = Spread16::mix(Spread16::spread(narrowed), dst, alpha5);
    return choose(alpha5 == 0, dst, choose(alpha5 == 31, narrowed, mixed));
  });
}

template <class Spread16>
void blendSurface16(const KIV_BlitInfo* info) {
  forEachRow(*info, Mixer16<Spread16>{info->modulation.a});
}

void KIV_AlphaBlit_Surface32(const KIV_BlitInfo* info) { forEachRow(*info, Mixer32{info->modulation.a, kTopByte}); }

constexpr KIV_BlitFunc KIV_AlphaBlit_PixelToPalette = blendOntoPalette<false>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Pixel32To565 = blendPixelsOnto16<Spread565>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Pixel32To555 = blendPixelsOnto16<Spread555>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Pixel32Same = blendPixels32<false>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Pixel32Swapped = blendPixels32<true>;
// The same function as for pixel alpha, since its interpolator takes both the pixel's alpha and
// the modulation.
constexpr KIV_BlitFunc KIV_AlphaBlit_SurfaceToPalette = blendOntoPalette<false>;
constexpr KIV_BlitFunc KIV_AlphaBlit_SurfaceGeneric = blendSurface<false>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Surface565 = blendSurface16<Spread565>;
constexpr KIV_BlitFunc KIV_AlphaBlit_Surface555 = blendSurface16<Spread555>;
constexpr KIV_BlitFunc KIV_AlphaBlit_SurfaceKeyToPalette = blendOntoPalette<true>;
constexpr KIV_BlitFunc KIV_AlphaBlit_SurfaceKeyGeneric = blendSurface<true>;

// An 8-bit format without a palette holds colours in its bits and is left to the generic routines.
bool holdsIndexes(const KIV_PixelFormat& format) { return format.bytes_per_pixel == 1 && format.palette; }

KIV_BlitFunc chooseByPixelAlpha(const KIV_PixelFormat& src, const KIV_PixelFormat& dst) {
  if (holdsIndexes(dst)) return KIV_AlphaBlit_PixelToPalette;
  // The 32-bit routines take alpha from the top eight bits of a 4-byte pixel, so any other source
  // needs the generic one.
  if (src.bytes_per_pixel != 4 || src.a_mask != kTopByte) return KIV_AlphaBlit_PixelGeneric;
  if (dst.bytes_per_pixel == 4) {
    if (colorMasks(src) == colorMasks(dst)) return KIV_AlphaBlit_Pixel32Same;
    // The destination's masks are listed in reverse, so this matches when red and blue have
    // changed places and green has not.
    if (colorMasks(src) == ChannelMasks{dst.b_mask, dst.g_mask, dst.r_mask}) return KIV_AlphaBlit_Pixel32Swapped;
  }
  // Red or blue must be lowest on both sides, as the 16-bit routines keep the order of the fields
  // and cannot swap them.
  const bool same_order = (src.r_mask == 0xFF && dst.r_mask == 0x1F) || (src.b_mask == 0xFF && dst.b_mask == 0x1F);
  if (dst.bytes_per_pixel == 2 && same_order) {
    if (dst.g_mask == Spread565::kGreen) return KIV_AlphaBlit_Pixel32To565;
    if (dst.g_mask == Spread555::kGreen && !dst.a_mask) return KIV_AlphaBlit_Pixel32To555;
  }
  return KIV_AlphaBlit_PixelGeneric;
}

KIV_BlitFunc chooseBySurfaceAlpha(const Request& request) {
  const KIV_PixelFormat& src = request.src;
  const KIV_PixelFormat& dst = request.dst;
  // This family applies one alpha to the whole surface, so a source with alpha bits of its own
  // gets no routine here.
  if (src.a_mask) return nullptr;
  // The colour key is tested before the fast cases because only the palette and generic routines
  // have a variant that skips keyed pixels.
  if (request.flags & KIV_COPY_COLORKEY) {
    return holdsIndexes(dst) ? KIV_AlphaBlit_SurfaceKeyToPalette : KIV_AlphaBlit_SurfaceKeyGeneric;
  }
  if (holdsIndexes(dst)) return KIV_AlphaBlit_SurfaceToPalette;
  if (dst.bytes_per_pixel == 2 && request.identity) {
    if (dst.g_mask == Spread565::kGreen) return KIV_AlphaBlit_Surface565;
    if (dst.g_mask == Spread555::kGreen) return KIV_AlphaBlit_Surface555;
  }
  // The colours must also fill exactly the low three bytes, since Mixer32 is told to treat the top
  // byte apart from them.
  const bool same_low_bytes = colorMasks(src) == colorMasks(dst) && colorBits(src) == ~kTopByte;
  if (src.bytes_per_pixel == 4 && dst.bytes_per_pixel == 4 && same_low_bytes) return KIV_AlphaBlit_Surface32;
  return KIV_AlphaBlit_SurfaceGeneric;
}

}  // namespace
}  // namespace kiv::blit

KIV_BlitFunc KIV_ChooseAlphaBlitter(const KIV_Surface* src) {
  const kiv::blit::Request request(src);
  // An exact comparison: any further flag, a colour key included, rules out blending by pixel
  // alpha.
  if (request.flags == KIV_COPY_BLEND) return kiv::blit::chooseByPixelAlpha(request.src, request.dst);
  // The colour key is masked out because both cases are served, and chooseBySurfaceAlpha looks at
  // it again. Other combinations of flags give null.
  const bool by_surface_alpha = (request.flags & ~KIV_COPY_COLORKEY) == kiv::blit::kSurfaceAlphaFlags;
  return by_surface_alpha ? kiv::blit::chooseBySurfaceAlpha(request) : nullptr;
}
