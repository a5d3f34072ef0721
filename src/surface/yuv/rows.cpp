// Everything here is arithmetic on 16-bit words, two pixels to a step, which is what the vectoriser needs to fill its
// lanes.
#include "surface/yuv/rows.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"

namespace kiv::yuv {
namespace {

using Word = uint16_t;

// In 64ths.
struct Coefficients {
  int16_t luma_offset, luma, v_to_red, u_to_green, v_to_green, u_to_blue;
};

constexpr Coefficients kCoefficients[] = {
    {0, 64, 90, -22, -46, 113},    // JPEG
    {16, 75, 102, -25, -52, 129},  // BT601
    {16, 75, 115, -14, -34, 135},  // BT709
};

// A channel's sum lies between -18,480 and 35,070: too wide for a signed word, but it fits an unsigned one with a bias.
constexpr Word kBias = 18'496;

constexpr Word toChannel(Word biased) {
  const Word positive = std::max(biased, kBias) - kBias;
  return std::min<Word>(positive >> 6, 255);
}

struct Rgb {
  Word r, g, b;
};

struct Samples {
  Word y0, y1, u, v;
};

constexpr Word bytes(Word low, Word high) { return low | high << 8; }

// An output packs two pixels into words.
struct Rgb565 {
  static constexpr Word word(Rgb p) { return (p.r & 0xF8) << 8 | (p.g & 0xFC) << 3 | p.b >> 3; }
  static constexpr std::array<Word, 2> pack(Rgb p, Rgb q) { return {word(p), word(q)}; }
};

struct Rgb24 {
  static constexpr std::array<Word, 3> pack(Rgb p, Rgb q) {
    return {bytes(p.r, p.g), bytes(p.b, q.r), bytes(q.g, q.b)};
  }
};

// The channels in the order of their bytes in memory, where null stands for alpha.
template <Word Rgb::*k0, Word Rgb::*k1, Word Rgb::*k2, Word Rgb::*k3>
struct FourBytes {
  template <Word Rgb::*kLow, Word Rgb::*kHigh>
  static constexpr Word word(Rgb p) {
    return bytes(kLow == nullptr ? 0xFF : p.*kLow, kHigh == nullptr ? 0xFF : p.*kHigh);
  }
  static constexpr std::array<Word, 4> pack(Rgb p, Rgb q) {
    return {word<k0, k1>(p), word<k2, k3>(p), word<k0, k1>(q), word<k2, k3>(q)};
  }
};
using Rgba = FourBytes<nullptr, &Rgb::b, &Rgb::g, &Rgb::r>;
using Bgra = FourBytes<nullptr, &Rgb::r, &Rgb::g, &Rgb::b>;
using Argb = FourBytes<&Rgb::b, &Rgb::g, &Rgb::r, nullptr>;
using Abgr = FourBytes<&Rgb::r, &Rgb::g, &Rgb::b, nullptr>;

template <class Output>
constexpr auto convertPair(Samples s, Coefficients k) {
  const Word base = kBias - k.luma_offset * k.luma;
  const Word u = s.u - 128;
  const Word v = s.v - 128;
  const Word red = base + v * k.v_to_red;
  const Word green = base + u * k.u_to_green + v * k.v_to_green;
  const Word blue = base + u * k.u_to_blue;
  const auto pixel = [&](Word y) {
    const Word luma = y * k.luma;
    return Rgb{toChannel(luma + red), toChannel(luma + green), toChannel(luma + blue)};
  };
  return Output::pack(pixel(s.y0), pixel(s.y1));
}

// Whole words are loaded and then taken apart: loads that skip bytes would not vectorise.
template <Layout kLayout>
Samples loadPair(Row row, ptrdiff_t pair) {
  const auto low = [](Word word) -> Word { return word & 0xFF; };
  const auto high = [](Word word) -> Word { return word >> 8; };
  const auto ordered = [&](Word y0, Word y1, Word first, Word second) {
    return row.u < row.v ? Samples{y0, y1, first, second} : Samples{y0, y1, second, first};
  };
  if constexpr (kLayout == Layout::kPacked) {
    const uint8_t* macropixel = std::min(row.y, row.u) + 4 * pair;
    const Word a = loadLE<Word>(macropixel);
    const Word b = loadLE<Word>(macropixel + 2);
    return row.y < row.u ? ordered(low(a), low(b), high(a), high(b)) : Samples{high(a), high(b), low(a), low(b)};
  } else {
    const Word luma = loadLE<Word>(row.y + 2 * pair);
    if constexpr (kLayout == Layout::kPlanar) return {low(luma), high(luma), row.u[pair], row.v[pair]};
    const Word chroma = loadLE<Word>(std::min(row.u, row.v) + 2 * pair);
    return ordered(low(luma), high(luma), low(chroma), high(chroma));
  }
}

template <Layout kLayout, class Output>
KIV_VECTORIZED void convertPairs(Row from, uint8_t* __restrict to, ptrdiff_t pairs, Coefficients k) {
  for (ptrdiff_t pair = 0; pair < pairs; ++pair) {
    const auto words = convertPair<Output>(loadPair<kLayout>(from, pair), k);
    for (size_t i = 0; i < words.size(); ++i) storeLE(to + pair * sizeof words + i * sizeof(Word), words[i]);
  }
}

template <Layout kLayout, class Output>
void convertRows(int width, int height, const Planes& from, uint8_t* to, int pitch, KIV_YUVConversionMode mode) {
  const ptrdiff_t pairs = width / 2;
  for (int y = 0; y < height; ++y) {
    const Row row = from.row(y);
    uint8_t* target = to + ptrdiff_t{y} * pitch;
    convertPairs<kLayout, Output>(row, target, pairs, kCoefficients[mode]);
    if (width % 2 == 0) continue;
    const ptrdiff_t chroma = pairs * chromaStep(kLayout);
    const Samples last = {row.y[2 * pairs * lumaStep(kLayout)], 0, row.u[chroma], row.v[chroma]};
    const auto words = convertPair<Output>(last, kCoefficients[mode]);
    std::memcpy(target + pairs * sizeof words, words.data(), sizeof words / 2);
  }
}

constexpr RowsFunction KIV_YUVRows_Planar420_RGB565 = convertRows<Layout::kPlanar, Rgb565>;
constexpr RowsFunction KIV_YUVRows_Planar420_RGB24 = convertRows<Layout::kPlanar, Rgb24>;
constexpr RowsFunction KIV_YUVRows_Planar420_RGBA = convertRows<Layout::kPlanar, Rgba>;
constexpr RowsFunction KIV_YUVRows_Planar420_BGRA = convertRows<Layout::kPlanar, Bgra>;
constexpr RowsFunction KIV_YUVRows_Planar420_ARGB = convertRows<Layout::kPlanar, Argb>;
constexpr RowsFunction KIV_YUVRows_Planar420_ABGR = convertRows<Layout::kPlanar, Abgr>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_RGB565 = convertRows<Layout::kSemiPlanar, Rgb565>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_RGB24 = convertRows<Layout::kSemiPlanar, Rgb24>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_RGBA = convertRows<Layout::kSemiPlanar, Rgba>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_BGRA = convertRows<Layout::kSemiPlanar, Bgra>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_ARGB = convertRows<Layout::kSemiPlanar, Argb>;
constexpr RowsFunction KIV_YUVRows_SemiPlanar420_ABGR = convertRows<Layout::kSemiPlanar, Abgr>;
constexpr RowsFunction KIV_YUVRows_Packed422_RGB565 = convertRows<Layout::kPacked, Rgb565>;
constexpr RowsFunction KIV_YUVRows_Packed422_RGB24 = convertRows<Layout::kPacked, Rgb24>;
constexpr RowsFunction KIV_YUVRows_Packed422_RGBA = convertRows<Layout::kPacked, Rgba>;
constexpr RowsFunction KIV_YUVRows_Packed422_BGRA = convertRows<Layout::kPacked, Bgra>;
constexpr RowsFunction KIV_YUVRows_Packed422_ARGB = convertRows<Layout::kPacked, Argb>;
constexpr RowsFunction KIV_YUVRows_Packed422_ABGR = convertRows<Layout::kPacked, Abgr>;

}  // namespace

RowsFunction findRowsFunction(Layout layout, KIV_PixelFormatEnum format) {
  const auto choose = [&](RowsFunction planar, RowsFunction semi_planar, RowsFunction packed) {
    return layout == Layout::kPlanar ? planar : layout == Layout::kSemiPlanar ? semi_planar : packed;
  };
  switch (format) {
    case KIV_PIXELFORMAT_RGB565:
      return choose(KIV_YUVRows_Planar420_RGB565, KIV_YUVRows_SemiPlanar420_RGB565, KIV_YUVRows_Packed422_RGB565);
    case KIV_PIXELFORMAT_RGB24:
      return choose(KIV_YUVRows_Planar420_RGB24, KIV_YUVRows_SemiPlanar420_RGB24, KIV_YUVRows_Packed422_RGB24);
    case KIV_PIXELFORMAT_RGBA8888:
    case KIV_PIXELFORMAT_RGBX8888:
      return choose(KIV_YUVRows_Planar420_RGBA, KIV_YUVRows_SemiPlanar420_RGBA, KIV_YUVRows_Packed422_RGBA);
    case KIV_PIXELFORMAT_BGRA8888:
    case KIV_PIXELFORMAT_BGRX8888:
      return choose(KIV_YUVRows_Planar420_BGRA, KIV_YUVRows_SemiPlanar420_BGRA, KIV_YUVRows_Packed422_BGRA);
    case KIV_PIXELFORMAT_ARGB8888:
    case KIV_PIXELFORMAT_RGB888:
      return choose(KIV_YUVRows_Planar420_ARGB, KIV_YUVRows_SemiPlanar420_ARGB, KIV_YUVRows_Packed422_ARGB);
    case KIV_PIXELFORMAT_ABGR8888:
    case KIV_PIXELFORMAT_BGR888:
      return choose(KIV_YUVRows_Planar420_ABGR, KIV_YUVRows_SemiPlanar420_ABGR, KIV_YUVRows_Packed422_ABGR);
    default: return nullptr;
  }
}

}  // namespace kiv::yuv
