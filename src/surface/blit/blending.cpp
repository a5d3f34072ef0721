/*
 * Runs the blending arithmetic over rows of pixels. Combiner and Interpolator have their pixels
 * unpacked into channels, while the mixers compute on whole pixel words. What holds for a whole
 * row, such as the blend mode, modulation or an alpha of 128, is settled once before the pixels
 * are visited.
 */
#include "surface/blit/blending.h"

#include "surface/blit/spans.h"

namespace kiv::blit {
namespace {

template <uint32_t Mode, bool Modulated>
void combineBy(const Combiner& combiner, const uint8_t* from, uint8_t* to, int count) {
  const auto operation = [by = toRgba(combiner.modulation), alpha_bits = uint16_t(combiner.has_alpha ? 0xFF : 0)](
                             Rgba src, Rgba dst) {
    Rgba color = combine(Mode, Modulated ? modulate(src, by) : src, dst);
    // No colour that combine() gives depends on the destination's alpha, so an unused top byte
    // does no harm as input and only has to be cleared here.
    color.a &= alpha_bits;
    return color;
  };
  combineColors<Argb8888, Argb8888>(from, to, count, operation);
}

template <bool Modulated>
auto kernelFor(uint32_t flags) {
  switch (flags & kBlendFlags) {
    case KIV_COPY_BLEND: return combineBy<KIV_COPY_BLEND, Modulated>;
    case KIV_COPY_ADD: return combineBy<KIV_COPY_ADD, Modulated>;
    case KIV_COPY_MOD: return combineBy<KIV_COPY_MOD, Modulated>;
    case KIV_COPY_MUL: return combineBy<KIV_COPY_MUL, Modulated>;
    default: return combineBy<0, Modulated>;
  }
}

template <class Spread16>
void KIV_AlphaBlit_Half16(const uint8_t* from, uint8_t* to, int count) {
  combineRow<2, 2>(from, to, count, [](uint32_t src, uint32_t dst) { return Spread16::mean(src, dst); });
}

}  // namespace

// A channel whose flag is off has a modulation of 255, so one test serves both flags.
void Combiner::operator()(const uint8_t* from, uint8_t* to, int count) const {
  (flags & kModulationFlags ? kernelFor<true>(flags) : kernelFor<false>(flags))(*this, from, to, count);
}

void Interpolator::operator()(const uint8_t* from, uint8_t* to, int count) const {
  combineColors<Argb8888, Argb8888>(from, to, count, [*this](Rgba src, Rgba dst) {
    // An alpha of 255 leaves the pixel's own; with 100, an opaque pixel gets 255 & 100 = 100. One
    // of the two has to be 255 for the AND to select the other.
    src.a &= alpha;
    return interpolate(src, dst);
  });
}

void Mixer32::operator()(const uint8_t* from, uint8_t* to, int count) const {
  combineRow<4, 4>(from, to, count,
                   [*this](uint32_t src, uint32_t dst) { return mixBytes(src, dst, alpha) | top_byte; });
}

template <class Spread16>
void Mixer16<Spread16>::operator()(const uint8_t* from, uint8_t* to, int count) const {
  // mean() keeps a bit outside the channels where both pixels have it set, while mix() clears it.
  if (alpha == 128) return KIV_AlphaBlit_Half16<Spread16>(from, to, count);
  // The shift leaves 0 to 31, so 255 goes 31/32 of the way and an alpha below 8 moves no channel.
  combineRow<2, 2>(from, to, count, [alpha5 = uint32_t{alpha} >> 3](uint32_t src, uint32_t dst) {
    return Spread16::mix(Spread16::spread(src), dst, alpha5);
  });
}

template struct Mixer16<Spread565>;
template struct Mixer16<Spread555>;

}  // namespace kiv::blit
