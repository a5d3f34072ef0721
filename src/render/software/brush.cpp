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

using ByteRules = std::array<ChannelRule, 4>;

// Takes each pixel as two halves, so that all the arithmetic stays in 16-bit lanes and nothing is shuffled.
template <bool kTwoFactors>
void paintHalves(uint8_t* pixels, ptrdiff_t count, ByteRules rules) {
  if constexpr (!kTwoFactors) {
    for (ChannelRule& rule : rules) rule.second_factor = 0;
  }
  const auto paintHalf = [](uint8_t* at, ChannelRule low, ChannelRule high) {
    const auto half = static_cast<uint16_t>(loadPixel<2>(at));
    storePixel<2>(at, low.apply(half & 0xFF) | high.apply(half >> 8) << 8);
  };
  for (ptrdiff_t i = 0; i < count; ++i) {
    paintHalf(pixels + 4 * i, rules[0], rules[1]);
    paintHalf(pixels + 4 * i + 2, rules[2], rules[3]);
  }
}

KIV_VECTORIZED void paintBytes(uint8_t* pixels, int count, const ByteRules& rules) {
  if (std::ranges::any_of(rules, &ChannelRule::second_factor)) {
    paintHalves<true>(pixels, count, rules);
  } else {
    paintHalves<false>(pixels, count, rules);
  }
}

template <class Layout>
void paintFields(uint8_t* pixels, ptrdiff_t count, ChannelRule red, ChannelRule green, ChannelRule blue) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    uint8_t* at = pixels + i * Layout::kBytes;
    const Rgba under = Layout::load(at);
    Layout::store(at, {red.apply(under.r), green.apply(under.g), blue.apply(under.b)});
  }
}

KIV_VECTORIZED void paintHighColor(uint8_t* pixels, int count, KIV_PixelFormatEnum format, ChannelRule red,
                                   ChannelRule green, ChannelRule blue) {
  if (format == KIV_PIXELFORMAT_RGB565) {
    paintFields<Rgb565>(pixels, count, red, green, blue);
  } else {
    paintFields<Rgb555>(pixels, count, red, green, blue);
  }
}

}  // namespace

Brush::Brush(const KIV_PixelFormat& format, KIV_BlendMode mode, KIV_Color color)
    : format_(format.format),
      bytes_(format.bytes_per_pixel),
      channels_{{{format.r_mask, format.r_shift, format.r_loss, colorRule(mode, color.r, color.a)},
                 {format.g_mask, format.g_shift, format.g_loss, colorRule(mode, color.g, color.a)},
                 {format.b_mask, format.b_shift, format.b_loss, colorRule(mode, color.b, color.a)},
                 {format.a_mask, format.a_shift, format.a_loss, alphaRule(mode, color.a)}}} {}

void Brush::paint(uint8_t* pixel) const {
  const uint32_t before = loadPixel(pixel, bytes_);
  uint32_t after = 0;
  for (const Channel& channel : channels_) {
    const uint8_t value = KIV_ExpandByteTables[channel.loss][(before & channel.mask) >> channel.shift];
    after |= uint32_t{channel.rule.apply(value)} >> channel.loss << channel.shift;
  }
  storePixel(pixel, bytes_, after);
}

void Brush::paintRow(uint8_t* pixels, int count) const {
  if (format_ == KIV_PIXELFORMAT_RGB565 || format_ == KIV_PIXELFORMAT_RGB555) {
    paintHighColor(pixels, count, format_, channels_[0].rule, channels_[1].rule, channels_[2].rule);
    return;
  }
  const auto isWholeByte = [](const Channel& channel) { return channel.mask == 0 || channel.loss == 0; };
  if (bytes_ != 4 || !std::ranges::all_of(channels_, isWholeByte)) {
    for (ptrdiff_t i = 0; i < count; ++i) paint(pixels + i * bytes_);
    return;
  }
  ByteRules rules;
  for (const Channel& channel : channels_) {
    if (channel.mask != 0) rules[channel.shift / 8] = channel.rule;
  }
  paintBytes(pixels, count, rules);
}

}  // namespace kiv::render
