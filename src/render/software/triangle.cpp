/*
 * Draws triangles by walking the spans of a TriangleScan and replacing their pixels. Colours and
 * texel coordinates run along as interpolants, which must be started at each span and advanced
 * once per pixel from left to right. The scan keeps to the target's clip rectangle, so the stores
 * have no bounds test of their own. A plain fill writes to the target directly, a blended one goes
 * through a temporary layer and the blitter, and a textured one stores texels raw or unpacks,
 * tints and combines them. Empty scans are turned away first, since interpolants divide by the
 * area, which may then be zero.
 */
#include "render/software/triangle.h"

#include <algorithm>
#include <bit>

#include "base/support/saturate.h"
#include "render/software/triangle_scan.h"
#include "surface/blit/arithmetic.h"
#include "surface/blit/map.h"
#include "surface/format.h"
#include "surface/rect.h"
#include "surface/surface.h"

using namespace kiv;
using namespace kiv::render;

namespace {

using Span = TriangleScan::Span;

// Picks one number from each vertex, such as the three green values. The order must stay that of
// the vertices given to the scan, because weights and values are paired by index.
template <class Part, class Value>
std::array<int, 3> valuesOf(const RasterTriangle& triangle, Part RasterVertex::*part, Value Part::*value) {
  return {triangle[0].*part.*value, triangle[1].*part.*value, triangle[2].*part.*value};
}

TriangleScan scanOf(const RasterTriangle& triangle, const KIV_Surface& dst) {
  return {{triangle[0].position, triangle[1].position, triangle[2].position}, dst.clip_rect};
}

// Compares the four channels at once, alpha included.
bool isAllOf(const RasterTriangle& triangle, KIV_Color color) {
  return std::ranges::all_of(triangle, [&](const RasterVertex& vertex) {
    return std::bit_cast<uint32_t>(vertex.color) == std::bit_cast<uint32_t>(color);
  });
}

// The vertices' colours along a span.
class Shading {
 public:
  Shading(const TriangleScan& scan, const RasterTriangle& triangle)
      : uniform_(isAllOf(triangle, triangle[0].color)),
        color_(toRgba(triangle[0].color)),
        channels_{{{scan, valuesOf(triangle, &RasterVertex::color, &KIV_Color::r)},
                   {scan, valuesOf(triangle, &RasterVertex::color, &KIV_Color::g)},
                   {scan, valuesOf(triangle, &RasterVertex::color, &KIV_Color::b)},
                   {scan, valuesOf(triangle, &RasterVertex::color, &KIV_Color::a)}}} {}

  bool isUniform() const { return uniform_; }

  // With a uniform colour the interpolants are never used, so there is nothing to start.
  void startAt(const Span& span) {
    if (uniform_) return;
    for (Interpolant& channel : channels_) channel.startAt(span);
  }

  Rgba next() {
    if (uniform_) return color_;
    // The weights of a covered pixel are not negative and add up to the area, so the mean lies
    // between the vertices' values and fits the cast.
    const auto take = [&](int channel) { return static_cast<uint16_t>(channels_[channel].next()); };
    return {take(0), take(1), take(2), take(3)};
  }

 private:
  bool uniform_;
  Rgba color_;
  std::array<Interpolant, 4> channels_;
};

// The source pixels along a span.
class Sampler {
 public:
  Sampler(const TriangleScan& scan, const RasterTriangle& triangle, const KIV_Surface& src)
      : pixels_(rowAt(src, 0)),
        pitch_(src.pitch),
        bytes_(src.format->bytes_per_pixel),
        x_(scan, valuesOf(triangle, &RasterVertex::texel, &KIV_Point::x), src.w),
        y_(scan, valuesOf(triangle, &RasterVertex::texel, &KIV_Point::y), src.h) {}

  void startAt(const Span& span) {
    x_.position.startAt(span);
    y_.position.startAt(span);
  }

  // Both axes advance on each call. Their results are ptrdiff_t, so the offset is not multiplied
  // out in an int.
  uint32_t next() { return loadPixel(pixels_ + y_.next() * pitch_ + x_.next() * bytes_, bytes_); }

 private:
  struct Axis {
    Interpolant position;
    int last;

    // The greatest coordinate is the far edge of the last texel, and belongs to the next.
    Axis(const TriangleScan& scan, std::array<int, 3> texels, int size) : position(scan, texels) {
      const auto [least, greatest] = std::ranges::minmax(texels);
      // Texels from 4 to 8 end at 7, so a pixel exactly on the far edge does not pick up texel 8.
      // If all three are 5, the last is 5 as well. The size must be at least 1, or the bounds of
      // the clamp would cross.
      last = std::clamp(least == greatest ? greatest : greatest - 1, 0, size - 1);
    }

    ptrdiff_t next() { return std::clamp(position.next(), 0, last); }
  };

  const uint8_t* pixels_;
  ptrdiff_t pitch_;
  int bytes_;
  Axis x_;
  Axis y_;
};

// Takes pixels apart and puts them together, without a call where the channels are whole bytes.
class Codec {
 public:
  explicit Codec(const KIV_PixelFormat& format)
      : format_(format), whole_bytes_(isPacked(format.format) && pixelLayout(format.format) == KIV_PACKEDLAYOUT_8888) {}

  Rgba unpack(uint32_t pixel) const {
    if (!whole_bytes_) return unpackPixel(format_, pixel);
    // With shifts of 24, 16, 8 and 0 for alpha, red, green and blue, 0x80FF4020 comes apart as
    // 128, 255, 64 and 32.
    const auto byte = [&](int shift) { return static_cast<uint16_t>((pixel >> shift) & 0xFF); };
    return {byte(format_.r_shift), byte(format_.g_shift), byte(format_.b_shift),
            format_.a_mask ? byte(format_.a_shift) : kOpaque};
  }

  // Channels must not exceed 255, or they would spill into their neighbours. The mask drops alpha
  // for a format that has none.
  uint32_t pack(Rgba color) const {
    if (!whole_bytes_) return packPixel(format_, color);
    return uint32_t{color.r} << format_.r_shift | uint32_t{color.g} << format_.g_shift |
           uint32_t{color.b} << format_.b_shift | (uint32_t{color.a} << format_.a_shift & format_.a_mask);
  }

  // Also knows palettes.
  uint32_t map(Rgba color) const {
    return whole_bytes_ ? pack(color) : KIV_MapRGBA(&format_, color.r, color.g, color.b, color.a);
  }

 private:
  // A copy of the struct alone: its palette still belongs to the surface, which must outlive the
  // codec.
  const KIV_PixelFormat format_;
  bool whole_bytes_;
};

// Replaces each pixel of a span by `shade(pixel)`. The surface's first pixel stands for `origin`.
template <class Shade>
void shadeSpan(KIV_Surface& surface, KIV_Point origin, const Span& span, Shade shade) {
  // With an origin of 40, 30, a span at 42, 31 starts at column 2 of row 1.
  uint8_t* at = pixelAt(surface, span.x - origin.x, span.y - origin.y);
  withPixelSize(surface.format->bytes_per_pixel, [&](auto bytes) {
    // `shade` runs exactly once per pixel and in order, on which the running interpolants rely.
    for (int left = span.count; left > 0; --left, at += bytes) storePixel<bytes>(at, shade(loadPixel<bytes>(at)));
  });
}

void fill(KIV_Surface& surface, KIV_Point origin, const TriangleScan& scan, const RasterTriangle& triangle) {
  const Codec codec(*surface.format);
  Shading shading(scan, triangle);
  if (shading.isUniform()) {
    // One colour needs mapping only once, which matters most where a palette has to be searched.
    const uint32_t pixel = codec.map(shading.next());
    scan.forEachSpan([&](const Span& span) { shadeSpan(surface, origin, span, [=](uint32_t) { return pixel; }); });
    return;
  }
  scan.forEachSpan([&](const Span& span) {
    shading.startAt(span);
    shadeSpan(surface, origin, span, [&](uint32_t) { return codec.map(shading.next()); });
  });
}

// Fills a layer whose other pixels change nothing under the mode, and leaves the blending to the blitter.
int fillBlended(KIV_Surface& dst, const TriangleScan& scan, const RasterTriangle& triangle, KIV_BlendMode mode) {
  KIV_Rect box = scan.box();
  constexpr KIV_PixelFormatEnum kWithAlpha = KIV_PIXELFORMAT_ARGB8888;
  // The layer needs alpha to carry that of the vertices to the blitter, even if the target has
  // none.
  const SurfacePtr layer = makeSurface(box.w, box.h, dst.format->a_mask ? dst.format->format : kWithAlpha);
  if (!layer) return failed();
  // This mode multiplies the target by the layer, so the part of the box outside the triangle must
  // be white; zeros would turn it black.
  if (mode == KIV_BLENDMODE_MOD) KIV_FillRect(layer.get(), nullptr, KIV_MapRGBA(layer->format, 255, 255, 255, 255));
  KIV_SetSurfaceBlendMode(layer.get(), mode);
  fill(*layer, {box.x, box.y}, scan, triangle);
  return KIV_UpperBlit(layer.get(), nullptr, &dst, &box);
}

// Stores raw texels without looking at the vertices' colours or blend settings, so both surfaces
// must share one format.
void copyDirectly(const KIV_Surface& src, KIV_Surface& dst, const TriangleScan& scan, const RasterTriangle& triangle) {
  Sampler sampler(scan, triangle, src);
  scan.forEachSpan([&](const Span& span) {
    sampler.startAt(span);
    shadeSpan(dst, {}, span, [&](uint32_t) { return sampler.next(); });
  });
}

void KIV_RasterTriangleBlit(const KIV_Surface& src, KIV_Surface& dst, const TriangleScan& scan,
                            const RasterTriangle& triangle) {
  const KIV_BlitInfo& settings = src.map->info;
  const uint32_t mode = settings.flags & blit::kBlendFlags;
  const bool keyed = settings.flags & KIV_COPY_COLORKEY;
  const uint32_t key = settings.color_key;
  // Leaves alpha out of the comparison: with alpha in the top byte, a texel of 0x80FF00FF matches
  // a key of 0x00FF00FF.
  const uint32_t key_bits = ~src.format->a_mask;
  const Codec from(*src.format);
  const Codec to(*dst.format);
  Sampler sampler(scan, triangle, src);
  Shading shading(scan, triangle);
  scan.forEachSpan([&](const Span& span) {
    sampler.startAt(span);
    shading.startAt(span);
    shadeSpan(dst, {}, span, [&](uint32_t under) {
      const uint32_t texel = sampler.next();
      // Texel and tint are both taken before the key test. Skipping either for a keyed pixel would
      // shift the rest of the span.
      const Rgba tint = shading.next();
      if (keyed && ((texel ^ key) & key_bits) == 0) return under;
      return to.pack(blit::combine(mode, blit::modulate(from.unpack(texel), tint), to.unpack(under)));
    });
  });
}

bool hasWholeBytes(const KIV_Surface& surface) { return surface.format->bits_per_pixel >= 8; }

}  // namespace

// Doubles in 64 bits and saturates: 1500000000 becomes 2147483647 instead of wrapping to a
// negative number.
KIV_Point KIV_TrianglePointToFixed(KIV_Point point) {
  return {saturate<int>(int64_t{2} * point.x), saturate<int>(int64_t{2} * point.y)};
}

int KIV_RasterFillTriangle(KIV_Surface* dst, const RasterTriangle& triangle, KIV_BlendMode mode) {
  if (!dst) return invalidParameter("dst");
  const TriangleScan scan = scanOf(triangle, *dst);
  // Comes before the format test, so a triangle with nothing to draw succeeds on any format.
  if (isEmpty(scan.box())) return 0;
  if (!hasWholeBytes(*dst)) return unsupported();
  // Branches off before the target's pixels are opened, as the blit into it is left to the
  // blitter.
  if (mode != KIV_BLENDMODE_NONE) return fillBlended(*dst, scan, triangle, mode);
  const PixelAccess access(*dst);
  if (!access) return failed();
  fill(*dst, {}, scan, triangle);
  return 0;
}

int KIV_RasterCopyTriangle(KIV_Surface* src, KIV_Surface* dst, const RasterTriangle& triangle) {
  if (!src) return invalidParameter("src");
  if (!dst) return invalidParameter("dst");
  const TriangleScan scan = scanOf(triangle, *dst);
  // An empty source also ends here, because the sampler needs at least one texel in both
  // directions.
  if (isEmpty(scan.box()) || isEmpty(boundsOf(*src))) return 0;
  if (!hasWholeBytes(*src) || !hasWholeBytes(*dst)) return unsupported();

  const PixelAccess dst_access(*dst);
  const PixelAccess src_access(*src);
  if (!dst_access || !src_access) return failed();
  const bool blends = src->map->info.flags & blit::kBlendFlags;
  if (blends || src->format->format != dst->format->format || !isAllOf(triangle, blit::kNoModulation)) {
    KIV_RasterTriangleBlit(*src, *dst, scan, triangle);
  } else {
    copyDirectly(*src, *dst, scan, triangle);
  }
  return 0;
}
