/*
 * Reduces a draw colour and its blend mode to one linear rule per channel, so that the pixel loop
 * never looks at the mode. The Brush constructor derives the rules once, byteRulesOf lays them out
 * in a format's byte order, and paintBytes runs them over 4-byte pixels.
 */
#include "render/software/brush.h"

#include <cstddef>

#include "base/support/vectorize.h"

namespace kiv::render {
namespace {

ChannelRule colorRule(KIV_BlendMode mode, uint16_t value, uint16_t alpha) {
  const auto rest = static_cast<uint16_t>(kOpaque - alpha);
  switch (mode) {
    case KIV_BLENDMODE_BLEND: return {blit::multiply(value, alpha), rest};
    case KIV_BLENDMODE_ADD: return {blit::multiply(value, alpha), kOpaque};
    case KIV_BLENDMODE_MOD: return {0, value};
    // Gives value * under + rest * under, so the lower the alpha, the more of the pixel is kept.
    case KIV_BLENDMODE_MUL: return {0, value, rest};
    default: return {value};
  }
}

ChannelRule alphaRule(KIV_BlendMode mode, uint16_t alpha) {
  switch (mode) {
    case KIV_BLENDMODE_BLEND: return {alpha, static_cast<uint16_t>(kOpaque - alpha)};
    case KIV_BLENDMODE_ADD:
    case KIV_BLENDMODE_MOD:
    case KIV_BLENDMODE_MUL: return {0, kOpaque};
    default: return {alpha};
  }
}

// Takes each pixel as two halves, so that all the arithmetic stays in 16-bit lanes and nothing is shuffled.
template <bool kTwoFactors>
void paintHalves(uint8_t* pixels, ptrdiff_t count, ByteRules rules) {
  // Zeroes known at compile time let the third product drop out of the loop. `rules` is a copy, so
  // the caller's stay intact.
  if constexpr (!kTwoFactors) {
    for (ChannelRule& rule : rules) rule.second_factor = 0;
  }
  const auto paint_half = [](uint8_t* at, ChannelRule low, ChannelRule high) {
    const auto half = static_cast<uint16_t>(loadPixel<2>(at));
    storePixel<2>(at, low.apply(half & 0xFF) | high.apply(half >> 8) << 8);
  };
  for (ptrdiff_t i = 0; i < count; ++i) {
    paint_half(pixels + 4 * i, rules[0], rules[1]);
    paint_half(pixels + 4 * i + 2, rules[2], rules[3]);
  }
}

}  // namespace

Brush::Brush(KIV_BlendMode mode, KIV_Color color)
    : red(colorRule(mode, color.r, color.a)),
      green(colorRule(mode, color.g, color.a)),
      blue(colorRule(mode, color.b, color.a)),
      alpha(alphaRule(mode, color.a)) {}

ByteRules byteRulesOf(const Brush& brush, const KIV_PixelFormat& format) {
  ByteRules rules;
  // A shift of 16 selects rules[2].
  rules[format.r_shift / 8] = brush.red;
  rules[format.g_shift / 8] = brush.green;
  rules[format.b_shift / 8] = brush.blue;
  // Without alpha, a_shift names no byte of its own, and its rule could overwrite a colour's.
  if (format.a_mask != 0) rules[format.a_shift / 8] = brush.alpha;
  return rules;
}

KIV_VECTORIZED void paintBytes(uint8_t* pixels, int count, const ByteRules& rules) {
  // Only MUL with an alpha below kOpaque sets a second factor.
  if (std::ranges::any_of(rules, &ChannelRule::second_factor)) {
    paintHalves<true>(pixels, count, rules);
  } else {
    paintHalves<false>(pixels, count, rules);
  }
}

}  // namespace kiv::render
