/*
 * Turns a pair of pixel formats and a set of blit settings into a function that computes one
 * destination pixel. modelBlit() builds a Model, whose rule() tries run-length, copying, indexed,
 * converting and blending rules in a fixed order before it falls back on general(). The rules
 * either unpack pixels into 8-bit channels with read() and pack them again with write(), map() or
 * store(), or mix the packed fields directly where the rounding has to differ. They own a copy of
 * the Model but refer to the caller's formats, which must outlive them.
 */
#include "model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kiv::test {
namespace {

using Format = const KIV_PixelFormat&;
using Color = std::array<int, 4>;  // Red, green, blue, alpha.

constexpr uint32_t kTop = 0xFF000000;

std::array<uint32_t, 4> masksOf(Format f) { return {f.r_mask, f.g_mask, f.b_mask, f.a_mask}; }
uint32_t colorBits(Format f) { return f.r_mask | f.g_mask | f.b_mask; }
bool sameColors(Format a, Format b) { return a.r_mask == b.r_mask && a.g_mask == b.g_mask && a.b_mask == b.b_mask; }
bool isTenBit(Format f) { return f.format == KIV_PIXELFORMAT_ARGB2101010; }
// True when the three colour masks together fill exactly the low 24 bits, in whatever order.
bool hasLowColors(Format f) { return f.bytes_per_pixel >= 3 && colorBits(f) == 0xFFFFFF; }

// A channel without a mask reads as 255, so formats without alpha are opaque, and an index past
// the palette reads as transparent black. Narrow fields are stretched: a 5-bit 16 gives 16 * 255 /
// 31 = 131.
Color read(Format f, uint32_t pixel) {
  if (const KIV_Palette* palette = f.palette) {
    const KIV_Color c = pixel < static_cast<uint32_t>(palette->color_count) ? palette->colors[pixel] : KIV_Color{};
    return {c.r, c.g, c.b, c.a};
  }
  Color color;
  for (int i = 0; const uint32_t mask : masksOf(f)) {
    const uint32_t greatest = mask ? mask >> std::countr_zero(mask) : 0;
    const uint32_t value = mask ? (pixel & mask) >> std::countr_zero(mask) : 0;
    color[i++] = !mask ? 255 : greatest > 255 ? value >> 2 : value * 255 / greatest;
  }
  return color;
}

uint32_t write(Format f, Color color) {
  uint32_t pixel = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t mask = masksOf(f)[i];
    const uint32_t c = color[i];
    if (!mask) continue;
    // Fields up to 8 bits drop low bits. Ten-bit colours grow instead: 1 becomes 7 and 255 becomes
    // 1023, but 0 stays 0. Their 2-bit alpha turns 128 into 128 * 3 / 255 = 1.
    const uint32_t field = !isTenBit(f) ? c >> (8 - std::popcount(mask)) : i == 3 ? c * 3 / 255 : c ? c << 2 | 3 : 0;
    pixel |= field << std::countr_zero(mask);
  }
  return pixel;
}

uint32_t nearest(Format f, Color c) { return KIV_MapRGBA(&f, c[0], c[1], c[2], c[3]); }

uint32_t map(Format f, Color c) { return f.palette ? nearest(f, c) : write(f, c); }

// Onto a palette, a colour first goes to its corner of the 3-3-2 cube.
uint32_t store(Format f, Color c) {
  if (!f.palette) return write(f, c);
  // The steps keep both ends exact: red 200 gives 6 * 36 + 3 = 219, and 255 gives 7 * 36 + 3 =
  // 255.
  return nearest(f, {(c[0] >> 5) * 36 + (c[0] >> 6), (c[1] >> 5) * 36 + (c[1] >> 6), (c[2] >> 6) * 85, 255});
}

Color interpolate(Color s, Color d, int alpha) {
  for (int i = 0; i < 3; ++i) d[i] += (s[i] - d[i]) * alpha / 255;
  d[3] += alpha - alpha * d[3] / 255;
  return d;
}

// Every colour field of `f` goes weight / 2^bits of the way, rounded down. Other bits come out 0.
uint32_t mixFields(Format f, uint32_t s, uint32_t d, int weight, int bits) {
  uint32_t pixel = 0;
  for (const uint32_t mask : {f.r_mask, f.g_mask, f.b_mask}) {
    const int shift = std::countr_zero(mask);
    const int from = (s & mask) >> shift;
    const int to = (d & mask) >> shift;
    // The signed difference is shifted, not divided, so falling fields round down too: from 31
    // towards 0 at 16 / 32 is 31 + (-496 >> 5) = 15.
    pixel |= static_cast<uint32_t>(to + ((from - to) * weight >> bits)) << shift;
  }
  return pixel;
}

bool is565(Format f) { return f.bytes_per_pixel == 2 && f.g_mask == 0x7E0; }
bool is555(Format f) { return f.bytes_per_pixel == 2 && f.g_mask == 0x3E0; }

uint32_t mix16(Format f, uint32_t s, uint32_t d, int alpha) {
  if (alpha != 128) return mixFields(f, s, d, alpha >> 3, 5);
  // Without the lowest bit of each field, two pixels add up with no carry into the next field. The
  // last term restores that bit where both have it. Colours come out as from mixFields(), but a
  // bit outside the fields, such as the top one of 555, survives if both pixels set it.
  const uint32_t high = is565(f) ? 0xF7DE : 0x7BDE;
  return (((s & high) + (d & high)) >> 1) + (s & d & ~high);
}

class Model {
 public:
  // The AND is 255 only if red, green and blue all are. Indexed formats count as identical only if
  // their palettes match as well.
  Model(Format src, Format dst, const Settings& settings)
      : s_(src),
        d_(dst),
        set_(settings),
        alpha_(settings.modulation.a),
        tinted_((settings.modulation.r & settings.modulation.g & settings.modulation.b) != 255),
        blends_(settings.mode == KIV_BLENDMODE_BLEND),
        identical_(src.format == dst.format && (!src.palette || samePalettes())) {}

  PixelRule rule() const {
    if (d_.bits_per_pixel < 8) return {};
    const bool simple = !tinted_ && !set_.scaled && (blends_ || set_.mode == KIV_BLENDMODE_NONE);
    const bool unmixed = !tinted_ && alpha_ == 255 && set_.mode == KIV_BLENDMODE_NONE;
    // No answer from byRuns() is not final: the blit then follows the ordinary rules below.
    if (PixelRule runs = simple && set_.runs ? byRuns() : nullptr) return runs;
    if (unmixed && identical_ && !set_.keyed && !(set_.scaled && s_.palette)) return copy;
    // Onto 10 bits, indexes are read as their colours, and so go the general way.
    if (s_.palette && !isTenBit(d_)) return simple ? keyed(indexed()) : nullptr;
    if (simple && !isTenBit(s_) && !isTenBit(d_)) {
      if (unmixed) return keyed(converted());
      if (blends_ && alpha_ == 255 && !set_.keyed) return byPixelAlpha();
      // A source with its own alpha and a surface alpha below 255 falls through to general(),
      // which multiplies the two.
      if (blends_ && alpha_ < 255 && !s_.a_mask) return keyed(bySurfaceAlpha());
    }
    if (d_.palette && !isTenBit(s_)) return {};
    return keyed([*this](uint32_t s, uint32_t d) { return general(s, d); });
  }

 private:
  static uint32_t copy(uint32_t s, uint32_t /*d*/) { return s; }

  // Needs a source palette. That palette may be the shorter one, as only its own entries are
  // compared, alpha included.
  bool samePalettes() const {
    return d_.palette && s_.palette->color_count <= d_.palette->color_count &&
           std::memcmp(s_.palette->colors, d_.palette->colors, s_.palette->color_count * sizeof(KIV_Color)) == 0;
  }

  PixelRule keyed(const PixelRule& rule) const {
    if (!rule || !set_.keyed) return rule;
    // Alpha bits take no part: with the key 0xFF112233, an ARGB8888 pixel 0x00112233 is skipped
    // too.
    return [*this, rule](uint32_t s, uint32_t d) { return (s ^ set_.key) & ~s_.a_mask ? rule(s, d) : d; };
  }

  uint32_t general(uint32_t src, uint32_t dst) const {
    Color s = read(s_, src);
    Color d = read(d_, dst);
    if (d_.palette) d[3] = 255;  // Palette entries blend as opaque colours.
    const Color by = {set_.modulation.r, set_.modulation.g, set_.modulation.b, alpha_};
    for (int i = 0; i < 4; ++i) s[i] = s[i] * by[i] / 255;
    for (int i = 0; i < 3; ++i) {
      switch (set_.mode) {
        case KIV_BLENDMODE_BLEND: d[i] = s[i] * s[3] / 255 + (255 - s[3]) * d[i] / 255; break;
        case KIV_BLENDMODE_ADD: d[i] = std::min(s[i] * s[3] / 255 + d[i], 255); break;
        case KIV_BLENDMODE_MOD: d[i] = s[i] * d[i] / 255; break;
        // Source alpha 0 does not switch this off: blue 200 onto 100 gives (20000 + 25500) / 255 =
        // 178. Sums can pass 255, hence the cap.
        case KIV_BLENDMODE_MUL: d[i] = std::min((s[i] * d[i] + d[i] * (255 - s[3])) / 255, 255); break;
        // Leaves on the first pass, so the destination plays no part.
        default: return map(d_, s);
      }
    }
    if (blends_) d[3] = s[3] + (255 - s[3]) * d[3] / 255;
    return map(d_, d);
  }

  PixelRule interpolated(int alpha) const {
    return [*this, alpha](uint32_t s, uint32_t d) { return store(d_, interpolate(read(s_, s), read(d_, d), alpha)); };
  }

  PixelRule indexed() const {
    if (blends_ && alpha_ < 255) return d_.bytes_per_pixel > 1 ? interpolated(alpha_) : nullptr;
    if (alpha_ < 255 || (blends_ && !(set_.keyed && s_.bits_per_pixel == 8))) return {};
    if (samePalettes()) return copy;
    return [*this](uint32_t s, uint32_t) -> uint32_t {
      // Writes index 0 onto a palette, not the entry nearest to the transparent black that read()
      // would give.
      if (s >= static_cast<uint32_t>(s_.palette->color_count)) return 0;
      return d_.palette ? nearest(d_, read(s_, s)) : write(d_, read(s_, s));
    };
  }

  PixelRule converted() const {
    if (set_.keyed && identical_ && s_.bytes_per_pixel == 2) return copy;
    return [*this](uint32_t s, uint32_t d) {
      Color color = read(s_, s);
      if (set_.keyed || d_.bytes_per_pixel != 4) return store(d_, color);
      if (s_.format == KIV_PIXELFORMAT_RGB565) {
        // Green is widened in two halves, which is not the same as scaling all six bits: 63 gives
        // 7 * 8 * 255 / 63 + 7 * 4 = 226 + 28 = 254.
        color[1] = static_cast<int>((s >> 8 & 7) * 8 * 255 / 63 + (s >> 5 & 7) * 4);
        return write(d_, color) | ~colorBits(d_);
      }
      const bool keeps_unused =
          hasLowColors(s_) && hasLowColors(d_) && (s_.bytes_per_pixel == 3 || !sameColors(s_, d_));
      return write(d_, color) | (keeps_unused && !d_.a_mask ? d & kTop : 0);
    };
  }

  uint32_t pixelAlpha(uint32_t s, uint32_t d) const {
    const Color color = read(s_, s);
    const int a = color[3];
    if (s_.a_mask == kTop && d_.bytes_per_pixel == 4 && hasLowColors(d_)) {
      const uint32_t moved = write(d_, color) | kTop;
      // A weight of 255 / 256 would fall short of the source, so both ends are handled apart. In
      // between, 0x80FF0000 over 0xFF0000FF gives red 127, blue 127 and alpha 128 + (255 * 127 >>
      // 8) = 254.
      if (a == 0 || a == 255) return a ? moved : d;
      return mixFields(d_, moved, d, a, 8) | (a + ((d >> 24) * (255 - a) >> 8)) << 24;
    }
    if (s_.a_mask == kTop && (is565(d_) || (is555(d_) && !d_.a_mask)) && (s_.r_mask == 0xFF) == (d_.r_mask == 0x1F)) {
      // With alpha cut to 5 bits, values below 8 weigh nothing and those from 248 only 31 / 32, so
      // these ends are exact instead.
      if (a < 8 || a >= 248) return a < 8 ? d : write(d_, color);
      return mixFields(d_, write(d_, color), d, a >> 3, 5);
    }
    // On a palette even a clear pixel passes through store(), which may move the destination to
    // another index.
    return a == 0 && !d_.palette ? d : store(d_, interpolate(color, read(d_, d), a));
  }

  PixelRule byPixelAlpha() const {
    return [*this](uint32_t s, uint32_t d) { return pixelAlpha(s, d); };
  }

  PixelRule bySurfaceAlpha() const {
    if (!set_.keyed && identical_ && (is565(s_) || is555(s_))) {
      return [*this](uint32_t s, uint32_t d) { return mix16(d_, s, d, alpha_); };
    }
    if (!set_.keyed && s_.bytes_per_pixel == 4 && d_.bytes_per_pixel == 4 && hasLowColors(s_) && sameColors(s_, d_)) {
      return [*this](uint32_t s, uint32_t d) { return mixFields(d_, s, d, alpha_, 8) | kTop; };
    }
    if (alpha_ == 0 && !d_.palette) return [](uint32_t, uint32_t d) { return d; };
    return interpolated(alpha_);
  }

  uint32_t alphaRun(uint32_t s, uint32_t d) const {
    const Color color = read(s_, s);
    const int a = color[3];
    if (a == 0) return d;
    if (d_.bytes_per_pixel == 2) return a == 255 ? write(d_, color) : mixFields(d_, write(d_, color), d, a >> 3, 5);
    return (a == 255 ? write(d_, color) : mixFields(d_, write(d_, color), d, a, 8)) | kTop;
  }

  // Used on identical formats alone, so an opaque pixel goes over unchanged. Other weights are out
  // of 256: at alpha 64, blue 0 over 255 gives 255 + (-16320 >> 8) = 191.
  uint32_t colorKeyRun(uint32_t s, uint32_t d) const {
    if (alpha_ == 255) return s;
    if (is565(d_) || is555(d_)) return mix16(d_, s, d, alpha_);
    const Color from = read(s_, s);
    Color to = read(d_, d);
    for (int i = 0; i < 3; ++i) to[i] += (from[i] - to[i]) * alpha_ >> 8;
    return write(d_, to);
  }

  // Runs with source alpha disregard the key and may change the format; runs by colour key need a
  // key and identical formats.
  PixelRule byRuns() const {
    if (s_.bits_per_pixel < 8 || isTenBit(s_) || (alpha_ < 255 && (s_.a_mask || s_.bytes_per_pixel == 1))) return {};
    if (s_.a_mask && blends_) {
      if (s_.bytes_per_pixel != 4 || !(is565(d_) || is555(d_) || (d_.bytes_per_pixel == 4 && hasLowColors(d_))))
        return {};
      return [*this](uint32_t s, uint32_t d) { return alphaRun(s, d); };
    }
    if (!set_.keyed || !identical_) return {};
    return keyed([*this](uint32_t s, uint32_t d) { return colorKeyRun(s, d); });
  }

  Format s_;
  Format d_;
  Settings set_;
  int alpha_;
  bool tinted_;
  bool blends_;
  bool identical_;
};

}  // namespace

PixelRule modelBlit(const KIV_PixelFormat& src, const KIV_PixelFormat& dst, const Settings& settings) {
  // The temporary Model ends here, and the rule lives on because its lambdas hold copies.
  return Model(src, dst, settings).rule();
}

}  // namespace kiv::test
