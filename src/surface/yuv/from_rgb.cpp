#include <algorithm>
#include <cmath>
#include <utility>

#include "KIV_surface.h"
#include "base/support/bytes.h"
#include "base/support/saturate.h"
#include "base/support/vectorize.h"
#include "surface/yuv/argb_buffer.h"
#include "surface/yuv/convert.h"
#include "surface/yuv/mode.h"
#include "surface/yuv/planes.h"

namespace kiv::yuv {
namespace {

struct Weights {
  float r, g, b;

  // The order and the two fusions are part of the result. Channels are bytes, so the sum always fits an int. Red and
  // green are taken where they lie, and their weights scaled down to match: a power of two changes no rounding, and
  // the vectoriser saves a shift.
  int apply(uint32_t pixel) const {
    const auto channel = [&](uint32_t mask) { return static_cast<float>(static_cast<int>(pixel & mask)); };
    return static_cast<int>(
        std::fma(b, channel(0xFF), std::fma(r * 0x1p-16f, channel(0xFF0000), g * 0x1p-8f * channel(0xFF00))) + 0.5f);
  }
};

struct Coefficients {
  int luma_offset;
  Weights y, u, v;
};

constexpr Coefficients kCoefficients[] = {
    {0, {0.2990f, 0.5870f, 0.1140f}, {-0.1687f, -0.3313f, 0.5000f}, {0.5000f, -0.4187f, -0.0813f}},   // JPEG
    {16, {0.2568f, 0.5041f, 0.0979f}, {-0.1482f, -0.2910f, 0.4392f}, {0.4392f, -0.3678f, -0.0714f}},  // BT601
    {16, {0.1826f, 0.6142f, 0.0620f}, {-0.1006f, -0.3386f, 0.4392f}, {0.4392f, -0.3989f, -0.0403f}},  // BT709
};

uint32_t pixelAt(const uint8_t* row, ptrdiff_t x) { return loadLE<uint32_t>(row + 4 * x); }

// Rounds each channel down. Red and blue lie far enough apart to be summed in one word.
uint32_t average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  const auto masked = [&](uint32_t mask) { return ((a & mask) + (b & mask) + (c & mask) + (d & mask)) >> 2 & mask; };
  return masked(0xFF00FF) | masked(0x00FF00);
}

// Pixel pairs of a row, each pair in one 64-bit lane, so that summing its halves needs no shuffle.
using PixelPairs = uint64_t __attribute__((vector_size(kVectorBytes)));
using Means = uint32_t __attribute__((vector_size(kVectorBytes)));
constexpr ptrdiff_t kPairsAtOnce = 2 * sizeof(PixelPairs) / sizeof(uint64_t);

// The same for the pairs above and below, one uint64_t or a vector of them. Each mean is left in the lower half.
template <class Pairs>
Pairs average(Pairs upper, Pairs lower) {
  const auto masked = [&](uint64_t mask) {
    const Pairs columns = (upper & (mask | mask << 32)) + (lower & (mask | mask << 32));
    return (columns + (columns >> 32)) >> 2 & mask;
  };
  return masked(0xFF00FF) | masked(0x00FF00);
}

// The lower halves of the lanes of `a`, then of `b`.
template <size_t... kLanes>
Means lowerHalves(PixelPairs a, PixelPairs b, std::index_sequence<kLanes...>) {
  return __builtin_shufflevector(reinterpret_cast<Means>(a), reinterpret_cast<Means>(b), (2 * kLanes)...);
}

uint8_t toChroma(const Weights& weights, uint32_t pixel) { return std::clamp(weights.apply(pixel) + 128, 0, 255); }

template <Layout kLayout>
KIV_VECTORIZED void convertLuma(const uint8_t* __restrict from, uint8_t* __restrict to, ptrdiff_t width,
                                Coefficients k) {
  for (ptrdiff_t x = 0; x < width; ++x) to[x * lumaStep(kLayout)] = k.luma_offset + k.y.apply(pixelAt(from, x));
}

// A sample that covers only one row, or one column, counts those pixels twice, which gives the same average. The
// means are found before the weighting, so that each loop keeps to one width of lanes.
template <Layout kLayout>
KIV_VECTORIZED void convertChroma(const uint8_t* upper, const uint8_t* lower, uint8_t* __restrict u,
                                  uint8_t* __restrict v, ptrdiff_t width, Coefficients k) {
  constexpr ptrdiff_t kSamplesAtOnce = 512;
  alignas(64) uint32_t means[kSamplesAtOnce];
  const ptrdiff_t samples = halved(static_cast<int>(width));
  for (ptrdiff_t first = 0; first < samples; first += kSamplesAtOnce) {
    const ptrdiff_t count = std::min(kSamplesAtOnce, samples - first);
    const ptrdiff_t pairs = std::min(count, width / 2 - first);
    const auto average_at = [&]<class Pairs>(ptrdiff_t i, Pairs) {
      return average(loadLE<Pairs>(upper + 8 * (first + i)), loadLE<Pairs>(lower + 8 * (first + i)));
    };
    ptrdiff_t i = 0;
    for (; i + kPairsAtOnce <= pairs; i += kPairsAtOnce) {
      const PixelPairs left = average_at(i, PixelPairs{});
      const PixelPairs right = average_at(i + kPairsAtOnce / 2, PixelPairs{});
      storeLE(&means[i], lowerHalves(left, right, std::make_index_sequence<kPairsAtOnce>()));
    }
    for (; i < pairs; ++i) means[i] = static_cast<uint32_t>(average_at(i, uint64_t{}));
    if (const ptrdiff_t last = width - 1; pairs < count) {
      means[pairs] = average(pixelAt(upper, last), pixelAt(upper, last), pixelAt(lower, last), pixelAt(lower, last));
    }
    uint8_t* u_first = u + first * chromaStep(kLayout);
    uint8_t* v_first = v + first * chromaStep(kLayout);
    for (i = 0; i < count; ++i) {
      u_first[i * chromaStep(kLayout)] = toChroma(k.u, means[i]);
      v_first[i * chromaStep(kLayout)] = toChroma(k.v, means[i]);
    }
  }
}

template <Layout kLayout>
void convertImage(ptrdiff_t width, int height, const uint8_t* from, ptrdiff_t pitch, const Planes& to,
                  const Coefficients& k) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* pixels = from + y * pitch;
    const Row row = to.row(y);
    convertLuma<kLayout>(pixels, row.y, width, k);
    if (kLayout == Layout::kPacked) {
      if (width % 2) row.y[2 * width] = row.y[2 * width - 2];
      convertChroma<kLayout>(pixels, pixels, row.u, row.v, width, k);
    } else if (y % 2 || y == height - 1) {
      convertChroma<kLayout>(pixels - y % 2 * pitch, pixels, row.u, row.v, width, k);
    }
  }
}

int KIV_ConvertPixels_ARGB8888_to_YUV(int width, int height, const void* src, int src_pitch,
                                      KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  const auto mode = modeInForce(width, height);
  if (!mode) return failed();
  const auto layout = layoutOf(dst_format);
  if (!layout) return fail("Unsupported YUV destination format: %s", KIV_GetPixelFormatName(dst_format));
  if (const int64_t least = int64_t{4} * halved(width); layout == Layout::kPacked && dst_pitch < least) {
    return fail("Destination pitch is too small, expected at least %d\n", saturate<int>(least));
  }
  const auto convert = layout == Layout::kPlanar       ? convertImage<Layout::kPlanar>
                       : layout == Layout::kSemiPlanar ? convertImage<Layout::kSemiPlanar>
                                                       : convertImage<Layout::kPacked>;
  convert(width, height, static_cast<const uint8_t*>(src), src_pitch, *GetYUVPlanes(height, dst_format, dst, dst_pitch),
          kCoefficients[*mode]);
  return 0;
}

}  // namespace
}  // namespace kiv::yuv

int KIV_ConvertPixels_RGB_to_YUV(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  using kiv::yuv::KIV_ConvertPixels_ARGB8888_to_YUV;
  if (width <= 0 || height <= 0) return 0;
  if (src_format == KIV_PIXELFORMAT_ARGB8888) {
    return KIV_ConvertPixels_ARGB8888_to_YUV(width, height, src, src_pitch, dst_format, dst, dst_pitch);
  }
  const kiv::yuv::ArgbBuffer argb(width, height);
  if (!argb.pixels) return kiv::outOfMemory();
  if (KIV_ConvertPixels(width, height, src_format, src, src_pitch, KIV_PIXELFORMAT_ARGB8888, argb.pixels.get(),
                        argb.pitch) < 0) {
    return kiv::failed();
  }
  return KIV_ConvertPixels_ARGB8888_to_YUV(width, height, argb.pixels.get(), argb.pitch, dst_format, dst, dst_pitch);
}
