/*
 * Turns and mirrors a surface into a new one in two stages joined by a Rotation. The first finds
 * the box of the turned image and whether the angle is a whole number of quarter turns; the second
 * makes a surface of that size, filled so that a blit leaves the uncovered parts alone, and copies
 * the pixels in. Quarter turns walk the source in byte steps and lose nothing. Other angles go
 * over the result and look back into the source for each pixel, which leaves no gaps between
 * neighbours.
 */
#include "render/software/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <utility>

#include "base/support/saturate.h"
#include "surface/pixel.h"

using namespace kiv;
using kiv::render::Rotation;

namespace {

// Source positions have 16 fractional bits.
constexpr int kFractionBits = 16;
constexpr int kOne = 1 << kFractionBits;

// Which axes of the source run backwards. This applies before the turn, so after one quarter turn
// a horizontal mirror shows as a vertical one.
struct Mirror {
  bool x;
  bool y;
};

// Empty for an angle between quarter turns, and for infinity and NaN. The mask brings negative
// turns into 0 to 3: -90 degrees gives -1 and so 3, while 450 gives 5, then 1.
std::optional<int> quarterTurnsOf(double angle) {
  const double turns = angle / 90;
  if (!std::isfinite(turns) || turns != std::trunc(turns)) return std::nullopt;
  return saturate<int>(std::fmod(turns, 4)) & 3;
}

// The whole pixels from the least to the greatest of four positions, as start and extent.
std::pair<int, int> pixelsAround(const std::array<double, 4>& positions) {
  const auto [least, greatest] = std::ranges::minmax(positions);
  const int start = saturate<int>(std::floor(least));
  // Two saturated ends can lie further apart than an int reaches, hence the 64 bits. Positions
  // from 0.5 to 3.5 give start 0 and extent 4.
  return {start, saturate<int>(int64_t{saturate<int>(std::ceil(greatest))} - start)};
}

// Makes the result and fills it with what stands for "outside".
SurfacePtr makeBackground(KIV_Surface& source, const KIV_Rect& bounds) {
  const KIV_PixelFormat& format = *source.format;
  bool keyed = KIV_HasColorKey(&source);
  if (!(format.bits_per_pixel == 8 && keyed) && !(format.bits_per_pixel == 32 && format.a_mask != 0)) return nullptr;
  SurfacePtr result = makeSurface(bounds.w, bounds.h, format.format);
  if (!result) return nullptr;
  if (format.palette && result->format->palette) {
    KIV_SetPaletteColors(result->format->palette, format.palette->colors, 0, format.palette->color_count);
    result->format->palette->color_count = std::min(format.palette->color_count, result->format->palette->color_count);
  }

  uint32_t key = 0;
  KIV_BlendMode mode = KIV_BLENDMODE_NONE;
  KIV_GetSurfaceBlendMode(&source, &mode);
  if (keyed) {
    KIV_GetColorKey(&source, &key);
  } else if (mode == KIV_BLENDMODE_NONE) {
    // A plain copy would store the transparent corners over the target; blending lets their zero
    // alpha take effect.
    mode = KIV_BLENDMODE_BLEND;
  } else if (mode == KIV_BLENDMODE_MOD || mode == KIV_BLENDMODE_MUL) {
    // Black corners would darken a target that is multiplied by them. White is neutral there, and
    // as the colour key it makes a blit pass over them.
    key = KIV_MapRGBA(result->format, 255, 255, 255, 0);
    keyed = true;
  }
  KIV_SetSurfaceBlendMode(result.get(), mode);
  if (keyed) {
    KIV_FillRect(result.get(), nullptr, key);
    KIV_SetColorKey(result.get(), KIV_TRUE, key);
  }
  return result;
}

// A walk over the source, in bytes, that meets its pixels in the order of the result.
struct Walk {
  ptrdiff_t start;
  ptrdiff_t column_step;
  ptrdiff_t row_step;
};

// The comparisons act as exclusive or, so a mirror cancels a reversal that the turn already
// brings. Take a source of 3 by 2 pixels of 4 bytes, with a pitch of 12, and one turn: the walk
// starts at 12, the lower left pixel, with a column step of -12 and a row step of 4. The rows of
// the result then read offsets 12 and 0, 16 and 4, 20 and 8.
Walk KIV_QuarterTurnSteps(const KIV_Surface& source, int turns, Mirror mirror) {
  const bool leftward = (turns >= 2) != mirror.x;
  const bool upward = (turns == 1 || turns == 2) != mirror.y;
  const ptrdiff_t pixel = source.format->bytes_per_pixel;
  const ptrdiff_t row = source.pitch;
  Walk walk = {(leftward ? (source.w - 1) * pixel : 0) + (upward ? (source.h - 1) * row : 0), leftward ? -pixel : pixel,
               upward ? -row : row};
  if (turns % 2 != 0) std::swap(walk.column_step, walk.row_step);
  return walk;
}

// Reads are not checked against the source. The result must have the source's width and height,
// exchanged for an odd number of turns.
template <int Bytes>
void turnExactly(const KIV_Surface& source, KIV_Surface& result, int turns, Mirror mirror) {
  const Walk walk = KIV_QuarterTurnSteps(source, turns, mirror);
  const ptrdiff_t width = result.w;
  for (int y = 0; y < result.h; ++y) {
    const uint8_t* from = rowAt(source, 0) + (walk.start + y * walk.row_step);
    uint8_t* to = rowAt(result, y);
    if (walk.column_step == Bytes) {
      std::memcpy(to, from, width * Bytes);
      continue;
    }
    for (ptrdiff_t x = 0; x < width; ++x) {
      storePixel<Bytes>(to + x * Bytes, loadPixel<Bytes>(from + x * walk.column_step));
    }
  }
}

// Calls `sample(pixel, x, y)` for every pixel of the result, with its fixed-point position in the source.
template <int Bytes, class Sample>
void forEachPosition(KIV_Surface& result, const Rotation& rotation, Sample sample) {
  // Far outside every source, and far enough from the limits for a row of steps.
  constexpr int64_t kFar = int64_t{1} << 60;
  // Taking off half a texel puts whole positions on texel centres, so the fraction tells how far a
  // position lies toward the next centre.
  const auto to_fixed = [&](double offset, double center) {
    return std::clamp(saturate<int64_t>(offset + std::trunc(center * kOne) - kOne / 2.0), -kFar, kFar);
  };
  // These whole numbers serve both the start of a row and its steps. Since the start is worked out
  // anew for each row, no error builds up down the image.
  const int cosine = saturate<int>(rotation.cosine * kOne);
  const int sine = saturate<int>(rotation.negated_sine * kOne);
  const double dx = rotation.bounds.x + 0.5 - rotation.center.x;
  const ptrdiff_t width = result.w;
  for (int row = 0; row < result.h; ++row) {
    const double dy = static_cast<double>(rotation.bounds.y) + row + 0.5 - rotation.center.y;
    int64_t x = to_fixed(dx * cosine - dy * sine, rotation.center.x);
    int64_t y = to_fixed(dx * sine + dy * cosine, rotation.center.y);
    uint8_t* to = rowAt(result, row);
    for (ptrdiff_t column = 0; column < width; ++column, x += cosine, y += sine) sample(to + column * Bytes, x, y);
  }
}

// The source's geometry, copied so that stores to the result cannot be taken to change it.
template <int Bytes>
struct Texels {
  const uint8_t* pixels;
  ptrdiff_t pitch;
  int w;
  int h;
  Mirror mirror;

  // The texel at a position, if `margin` more follow it in both directions.
  const uint8_t* find(int64_t fixed_x, int64_t fixed_y, int margin) const {
    // The shift rounds down, so a position just below zero becomes -1 and is refused instead of
    // landing on texel 0.
    const int64_t x = mirror.x ? w - 1 - (fixed_x >> kFractionBits) : fixed_x >> kFractionBits;
    const int64_t y = mirror.y ? h - 1 - (fixed_y >> kFractionBits) : fixed_y >> kFractionBits;
    return x >= 0 && x < w - margin && y >= 0 && y < h - margin ? pixels + y * pitch + x * Bytes : nullptr;
  }
};

// Mixes a block of two by two texels. Where the block does not fit into the source, the background
// stays.
void sampleSmoothly(const Texels<4>& texels, uint8_t* to, int64_t x, int64_t y) {
  const uint8_t* block = texels.find(x, y, 1);
  if (!block) return;
  // The product stays within 255 * 65535, which an int holds. Halfway from 10 to 20 the fraction
  // is 32768 and the result 15.
  const auto mix = [](int from, int toward, int64_t position) {
    return from + (((toward - from) * static_cast<int>(position & (kOne - 1))) >> kFractionBits);
  };
  const ptrdiff_t near = texels.mirror.x ? 4 : 0;
  const ptrdiff_t far = 4 - near;
  const uint8_t* near_row = texels.mirror.y ? block + texels.pitch : block;
  const uint8_t* far_row = texels.mirror.y ? block : block + texels.pitch;
  for (int byte = 0; byte < 4; ++byte) {
    to[byte] = static_cast<uint8_t>(
        mix(mix(near_row[near + byte], near_row[far + byte], x), mix(far_row[near + byte], far_row[far + byte], x), y));
  }
}

template <int Bytes>
void turn(const KIV_Surface& source, KIV_Surface& result, bool smooth, Mirror mirror, const Rotation& rotation) {
  if (rotation.quarter_turns) return turnExactly<Bytes>(source, result, *rotation.quarter_turns, mirror);
  const Texels<Bytes> texels = {rowAt(source, 0), source.pitch, source.w, source.h, mirror};
  // Single bytes are never mixed, because the mean of two palette indices is not a colour between
  // them; `smooth` has no effect on them.
  if constexpr (Bytes == 4) {
    const auto sample = [=](uint8_t* to, int64_t x, int64_t y) { sampleSmoothly(texels, to, x, y); };
    if (smooth) return forEachPosition<Bytes>(result, rotation, sample);
  }
  forEachPosition<Bytes>(result, rotation, [=](uint8_t* to, int64_t x, int64_t y) {
    if (const uint8_t* texel = texels.find(x, y, 0)) storePixel<Bytes>(to, loadPixel<Bytes>(texel));
  });
}

}  // namespace

Rotation KIV_RotatedBoundingRect(int w, int h, KIV_FPoint center, double angle) {
  const double radians = angle * (std::numbers::pi / 180);
  const double sine = std::sin(radians);
  const double cosine = std::cos(radians);

  // Where the centres of the four corner pixels land.
  std::array<double, 4> xs;
  std::array<double, 4> ys;
  for (int corner = 0; corner < 4; ++corner) {
    const double x = (corner & 1 ? w - 0.5 : 0.5) - center.x;
    const double y = (corner & 2 ? h - 0.5 : 0.5) - center.y;
    xs[corner] = cosine * x - sine * y + center.x;
    ys[corner] = sine * x + cosine * y + center.y;
  }
  const auto [left, width] = pixelsAround(xs);
  const auto [top, height] = pixelsAround(ys);

  const std::optional<int> turns = quarterTurnsOf(angle);
  // The sine is negated because the sampler turns positions of the result back into the source.
  if (!turns) return {{left, top, width, height}, center, cosine, -sine, turns};
  constexpr double kCosines[] = {1, 0, -1, 0};
  // A right angle takes its size from the source, not from rounded sines, as the exact walk
  // depends on it.
  if (*turns % 2 != 0) std::swap(w, h);
  return {{left, top, w, h}, center, kCosines[*turns], kCosines[(*turns + 1) % 4], turns};
}

// `rotation` must come from the source's own width and height. Null also means that the result
// could not be made or the source's pixels could not be reached.
SurfacePtr KIV_RotateSurfaceCopy(KIV_Surface* source, bool smooth, KIV_FlipMode flip, const Rotation& rotation) {
  if (!source) return nullptr;
  SurfacePtr result = makeBackground(*source, rotation.bounds);
  if (!result || !result->pixels) return result;
  const PixelAccess access(*source);
  if (!access) return nullptr;
  const Mirror mirror = {(flip & KIV_FLIP_HORIZONTAL) != 0, (flip & KIV_FLIP_VERTICAL) != 0};
  (source->format->bytes_per_pixel == 4 ? turn<4> : turn<1>)(*source, *result, smooth, mirror, rotation);
  return result;
}
