// Everything here is arithmetic on 16-bit words, two pixels to a step. The same code runs on single words, and on
// vectors of them that hold the steps of many pixel pairs side by side.
#include "surface/yuv/rows.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "base/support/bytes.h"
#include "base/support/vectorize.h"

namespace kiv::yuv {
namespace {

using Word = uint16_t;

constexpr int kPairsAtOnce = kVectorBytes / sizeof(Word);
using Words = Word __attribute__((vector_size(kPairsAtOnce * sizeof(Word))));
using Bytes = uint8_t __attribute__((vector_size(kPairsAtOnce)));

template <class W>
constexpr W splat(Word word) {
  if constexpr (std::is_same_v<W, Word>) {
    return word;
  } else {
    return W{} + word;
  }
}

// Words wrap, on vectors as on single ones, where the product would otherwise be an int that can overflow.
template <class W>
constexpr W times(W a, W b) {
  if constexpr (std::is_same_v<W, Word>) {
    return static_cast<Word>(uint32_t{a} * b);
  } else {
    return a * b;
  }
}

template <class W>
constexpr W maxOf(W a, W b) {
  return a > b ? a : b;
}
template <class W>
constexpr W minOf(W a, W b) {
  return a < b ? a : b;
}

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

template <class W>
constexpr W toChannel(W biased) {
  const W positive = maxOf(biased, splat<W>(kBias)) - kBias;
  return minOf<W>(positive >> 6, splat<W>(255));
}

enum class Channel { kRed, kGreen, kBlue, kAlpha };

template <class W>
struct Rgb {
  W r, g, b;

  template <Channel kChannel>
  constexpr W at() const {
    if constexpr (kChannel == Channel::kRed) return r;
    if constexpr (kChannel == Channel::kGreen) return g;
    if constexpr (kChannel == Channel::kBlue) return b;
    if constexpr (kChannel == Channel::kAlpha) return splat<W>(0xFF);
  }
};

template <class W>
struct Samples {
  W y0, y1, u, v;
};

template <class W>
constexpr W bytes(W low, W high) {
  return low | high << 8;
}

// An output packs two pixels into words.
struct Rgb565 {
  template <class W>
  static constexpr W word(Rgb<W> p) {
    return (p.r & 0xF8) << 8 | (p.g & 0xFC) << 3 | p.b >> 3;
  }
  template <class W>
  static constexpr std::array<W, 2> pack(Rgb<W> p, Rgb<W> q) {
    return {word(p), word(q)};
  }
};

struct Rgb24 {
  template <class W>
  static constexpr std::array<W, 3> pack(Rgb<W> p, Rgb<W> q) {
    return {bytes(p.r, p.g), bytes(p.b, q.r), bytes(q.g, q.b)};
  }
};

// The channels in the order of their bytes in memory.
template <Channel k0, Channel k1, Channel k2, Channel k3>
struct FourBytes {
  template <class W>
  static constexpr std::array<W, 4> pack(Rgb<W> p, Rgb<W> q) {
    return {bytes(p.template at<k0>(), p.template at<k1>()), bytes(p.template at<k2>(), p.template at<k3>()),
            bytes(q.template at<k0>(), q.template at<k1>()), bytes(q.template at<k2>(), q.template at<k3>())};
  }
};
using Rgba = FourBytes<Channel::kAlpha, Channel::kBlue, Channel::kGreen, Channel::kRed>;
using Bgra = FourBytes<Channel::kAlpha, Channel::kRed, Channel::kGreen, Channel::kBlue>;
using Argb = FourBytes<Channel::kBlue, Channel::kGreen, Channel::kRed, Channel::kAlpha>;
using Abgr = FourBytes<Channel::kRed, Channel::kGreen, Channel::kBlue, Channel::kAlpha>;

// The coefficients as operands, made once per row: a vector made from a word inside the loop is made lane by lane.
template <class W>
struct Factors {
  explicit Factors(Coefficients k)
      : base(splat<W>(kBias - k.luma_offset * k.luma)),
        luma(splat<W>(k.luma)),
        v_to_red(splat<W>(k.v_to_red)),
        u_to_green(splat<W>(k.u_to_green)),
        v_to_green(splat<W>(k.v_to_green)),
        u_to_blue(splat<W>(k.u_to_blue)) {}

  W base, luma, v_to_red, u_to_green, v_to_green, u_to_blue;
};

template <class Output, class W>
constexpr auto convertPair(Samples<W> s, const Factors<W>& k) {
  const W u = s.u - 128;
  const W v = s.v - 128;
  const W red = k.base + times(v, k.v_to_red);
  const W green = k.base + times(u, k.u_to_green) + times(v, k.v_to_green);
  const W blue = k.base + times(u, k.u_to_blue);
  const auto pixel = [&](W y) {
    const W luma = times(y, k.luma);
    return Rgb<W>{toChannel<W>(luma + red), toChannel<W>(luma + green), toChannel<W>(luma + blue)};
  };
  return Output::pack(pixel(s.y0), pixel(s.y1));
}

// Vectors are handled in blocks of 16 bytes, the width within which shuffles are cheap on every target.
constexpr size_t kBlockWords = 8;
constexpr size_t kBlocks = kPairsAtOnce / kBlockWords;

// Within each block, lanes taken alternately from the first halves of `a` and `b`, or from their second halves.
template <size_t... kLanes>
Words zip(Words a, Words b, size_t half, std::index_sequence<kLanes...>) {
  constexpr auto lane = [](size_t i, size_t from) {
    return (i % 2 ? kPairsAtOnce : 0) + i / kBlockWords * kBlockWords + from + i % kBlockWords / 2;
  };
  return half ? __builtin_shufflevector(a, b, lane(kLanes, kBlockWords / 2)...)
              : __builtin_shufflevector(a, b, lane(kLanes, 0)...);
}
Words zip(Words a, Words b, size_t half) { return zip(a, b, half, std::make_index_sequence<kPairsAtOnce>()); }

// Block `block` of `a`, then that of `b`; with one block to a vector, `a` itself.
template <size_t... kLanes>
Words joinBlocks(Words a, Words b, size_t block, std::index_sequence<kLanes...>) {
  constexpr auto lane = [](size_t i, size_t from) {
    return i / kBlockWords * kPairsAtOnce + from * kBlockWords + i % kBlockWords;
  };
  if constexpr (kBlocks == 1) return a;
  return block ? __builtin_shufflevector(a, b, lane(kLanes, 1)...) : __builtin_shufflevector(a, b, lane(kLanes, 0)...);
}
Words joinBlocks(Words a, Words b, size_t block) {
  return joinBlocks(a, b, block, std::make_index_sequence<kPairsAtOnce>());
}

// The even lanes of `a` then of `b`, or the odd ones.
template <size_t... kLanes>
Words unzip(Words a, Words b, size_t odd, std::index_sequence<kLanes...>) {
  return odd ? __builtin_shufflevector(a, b, (2 * kLanes + 1)...) : __builtin_shufflevector(a, b, (2 * kLanes)...);
}
Words unzip(Words a, Words b, size_t odd) { return unzip(a, b, odd, std::make_index_sequence<kPairsAtOnce>()); }

template <class W>
W loadWords(const uint8_t* from) {
  return loadLE<W>(from);
}

// The bytes of `a` and `b` alternately.
template <size_t... kLanes>
auto zipBytes(Bytes a, Bytes b, std::index_sequence<kLanes...>) {
  return __builtin_shufflevector(a, b, ((kLanes % 2 ? kPairsAtOnce : 0) + kLanes / 2)...);
}

// The words at `from` and at `from` + 2, 4 bytes apart.
template <class W>
std::pair<W, W> loadWordPairs(const uint8_t* from) {
  if constexpr (std::is_same_v<W, Word>) {
    return {loadLE<Word>(from), loadLE<Word>(from + 2)};
  } else {
    const auto low = loadLE<Words>(from);
    const auto high = loadLE<Words>(from + sizeof(Words));
    return {unzip(low, high, 0), unzip(low, high, 1)};
  }
}

// The words of every step, the first step's first, at `to`.
template <class W, size_t kCount>
void storeSteps(uint8_t* to, const std::array<W, kCount>& words) {
  if constexpr (std::is_same_v<W, Word>) {
    std::memcpy(to, words.data(), sizeof words);
  } else if constexpr (std::has_single_bit(kCount)) {
    // Each round pairs word i with word i + kCount / 2; after log2(kCount) rounds the steps of each block lie in
    // order, and block b of the output is block b / kCount of vector b % kCount.
    std::array<W, kCount> ordered = words;
    for (size_t round = 1; round < kCount; round *= 2) {
      const std::array<W, kCount> last = ordered;
      for (size_t i = 0; i < kCount; ++i) ordered[i] = zip(last[i / 2], last[i / 2 + kCount / 2], i % 2);
    }
    for (size_t i = 0; i < kCount; ++i) {
      const size_t block = i * kBlocks;
      storeLE(to + i * sizeof(W), joinBlocks(ordered[block % kCount], ordered[(block + 1) % kCount], block / kCount));
    }
  } else {
    for (int step = 0; step < kPairsAtOnce; ++step) {
      for (size_t i = 0; i < kCount; ++i) storeLE<Word>(to + (step * kCount + i) * sizeof(Word), words[i][step]);
    }
  }
}

// The luma, or the chroma, of the steps from pair `pair` on. Whole words are loaded and then taken apart: loads that
// skip bytes would not vectorise.
template <Layout kLayout, class W>
std::pair<W, W> loadLuma(Row row, ptrdiff_t pair) {
  if constexpr (kLayout == Layout::kPacked) {
    const auto [a, b] = loadWordPairs<W>(std::min(row.y, row.u) + 4 * pair);
    return row.y < row.u ? std::pair{W(a & 0xFF), W(b & 0xFF)} : std::pair{W(a >> 8), W(b >> 8)};
  } else {
    const W luma = loadWords<W>(row.y + 2 * pair);
    return {luma & 0xFF, luma >> 8};
  }
}

// U, then V.
template <Layout kLayout, class W>
std::pair<W, W> loadChroma(Row row, ptrdiff_t pair) {
  const auto ordered = [&](W first, W second) {
    return row.u < row.v ? std::pair{first, second} : std::pair{second, first};
  };
  if constexpr (kLayout == Layout::kPacked) {
    const auto [a, b] = loadWordPairs<W>(std::min(row.y, row.u) + 4 * pair);
    return row.y < row.u ? ordered(a >> 8, b >> 8) : ordered(a & 0xFF, b & 0xFF);
  } else if constexpr (kLayout == Layout::kPlanar) {
    if constexpr (std::is_same_v<W, Word>) {
      return {row.u[pair], row.v[pair]};
    } else {
      // Interleaving the bytes of both planes widens them in fewer steps than widening each.
      const auto both = zipBytes(loadLE<Bytes>(row.u + pair), loadLE<Bytes>(row.v + pair),
                                 std::make_index_sequence<2 * kPairsAtOnce>());
      const auto words = reinterpret_cast<Words>(both);
      return {words & 0xFF, words >> 8};
    }
  } else {
    const W chroma = loadWords<W>(std::min(row.u, row.v) + 2 * pair);
    return ordered(chroma & 0xFF, chroma >> 8);
  }
}

// Rows after the first share its chroma, and so the terms made of it.
template <Layout kLayout, class Output, size_t kRows>
KIV_VECTORIZED void convertPairs(std::array<Row, kRows> from, std::array<uint8_t*, kRows> to, ptrdiff_t pairs,
                                 Coefficients k) {
  const auto convert = [&]<class W>(ptrdiff_t pair, const Factors<W>& factors) {
    const auto [u, v] = loadChroma<kLayout, W>(from[0], pair);
    std::array<decltype(Output::pack(Rgb<W>{}, Rgb<W>{})), kRows> words;
    for (size_t i = 0; i < kRows; ++i) {
      const auto [y0, y1] = loadLuma<kLayout, W>(from[i], pair);
      words[i] = convertPair<Output>(Samples<W>{y0, y1, u, v}, factors);
    }
    for (size_t i = 0; i < kRows; ++i) storeSteps(to[i] + pair * words[i].size() * sizeof(Word), words[i]);
  };
  ptrdiff_t pair = 0;
  for (const Factors<Words> factors(k); pair + kPairsAtOnce <= pairs; pair += kPairsAtOnce) convert(pair, factors);
  for (const Factors<Word> factors(k); pair < pairs; ++pair) convert(pair, factors);
}

template <Layout kLayout, class Output>
void convertRows(int width, int height, const Planes& from, uint8_t* to, int pitch, KIV_YUVConversionMode mode) {
  const ptrdiff_t pairs = width / 2;
  const Coefficients k = kCoefficients[mode];
  const auto convert = [&]<size_t kRows>(int first) {
    std::array<Row, kRows> rows;
    std::array<uint8_t*, kRows> targets;
    for (size_t i = 0; i < kRows; ++i) {
      rows[i] = from.row(first + static_cast<int>(i));
      targets[i] = to + (first + static_cast<ptrdiff_t>(i)) * pitch;
    }
    convertPairs<kLayout, Output>(rows, targets, pairs, k);
    if (width % 2 == 0) return;
    const ptrdiff_t chroma = pairs * chromaStep(kLayout);
    for (size_t i = 0; i < kRows; ++i) {
      const Samples<Word> last = {rows[i].y[2 * pairs * lumaStep(kLayout)], 0, rows[i].u[chroma], rows[i].v[chroma]};
      const auto words = convertPair<Output>(last, Factors<Word>(k));
      std::memcpy(targets[i] + pairs * sizeof words, words.data(), sizeof words / 2);
    }
  };
  // In 4:2:0 the rows of each pair share their chroma.
  constexpr size_t kShared = kLayout == Layout::kPacked ? 1 : 2;
  int y = 0;
  for (; y + static_cast<int>(kShared) <= height; y += kShared) convert.template operator()<kShared>(y);
  if (y < height) convert.template operator()<1>(y);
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
