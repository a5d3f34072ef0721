// The generated routines: one for each of six source formats, three destination formats and seven sets of flags. Every
// destination keeps its colours in the three low bytes, so once the source has that order, one set of kernels serves.
#include <array>
#include <atomic>
#include <utility>

#include "KIV_cpu.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "surface/blit/blending.h"
#include "surface/blit/byte_order.h"
#include "surface/blit/families.h"
#include "surface/blit/spans.h"
#include "surface/stretch.h"

namespace kiv::blit {
namespace {

struct Format {
  KIV_PixelFormatEnum code;
  ChannelMasks masks;
};

// The first three are the destinations.
constexpr Format kFormats[] = {
    {KIV_PIXELFORMAT_RGB888, Xrgb8888::kMasks},   {KIV_PIXELFORMAT_BGR888, Xbgr8888::kMasks},
    {KIV_PIXELFORMAT_ARGB8888, Argb8888::kMasks}, {KIV_PIXELFORMAT_RGBA8888, Rgba8888::kMasks},
    {KIV_PIXELFORMAT_ABGR8888, Abgr8888::kMasks}, {KIV_PIXELFORMAT_BGRA8888, Bgra8888::kMasks}};
constexpr size_t kDestinations = 3;

// The first that covers a request is the one that does least.
constexpr uint32_t kVariants[] = {KIV_COPY_NEAREST,
                                  kBlendFlags,
                                  kBlendFlags | KIV_COPY_NEAREST,
                                  kModulationFlags,
                                  kModulationFlags | KIV_COPY_NEAREST,
                                  kModulationFlags | kBlendFlags,
                                  kModulationFlags | kBlendFlags | KIV_COPY_NEAREST};

// What is known of a pair of formats when compiling.
struct Pairing {
  // Members are initialised in the order of their declaration, so `working` has to stay ahead of
  // `order` and `reorders`, which read it.
  constexpr Pairing(const ChannelMasks& from, const ChannelMasks& to)
      : working{to.r, to.g, to.b, Argb8888::kAlphaMask},
        order(KIV_FindByteOrder(from, 4, working, 4)),
        reorders(from != working),
        same(from == to),
        has_alpha(to.a != 0) {}

  ChannelMasks working;  // The destination's order, with alpha.
  ByteOrder order;
  // The comparison takes in alpha, which `working` has for each destination, so a source without
  // alpha such as RGB888 counts as reordered even where its colours already lie right.
  bool reorders;
  bool same;
  bool has_alpha;
};

void draw(const KIV_BlitInfo& info, const Pairing& pairing, uint32_t variant) {
  // A plain scaled copy, which also takes the unused byte along.
  if (pairing.same && variant == KIV_COPY_NEAREST) return KIV_StretchNearest(&info);

  Combiner combiner = {info.flags & variant, info.modulation, pairing.has_alpha};
  // The combiner is not told the byte order and takes red and blue to lie as in ARGB8888. Where
  // the destination has them the other way round, a modulation of red 10 and blue 200 has to go in
  // as red 200 and blue 10.
  if (pairing.working != Argb8888::kMasks) std::swap(combiner.modulation.r, combiner.modulation.b);
  const auto draw_span = [&](const uint8_t* from, uint8_t* to, int count) {
    SpanBuffer reordered;
    if (pairing.reorders) pairing.order(from, reordered.bytes, count);
    combiner(pairing.reorders ? reordered.bytes : from, to, count);
  };
  if (variant & KIV_COPY_NEAREST) {
    forEachScaledSpan(info, draw_span);
  } else {
    // The buffer holds a single span, so a source that passes through it must be cut up. Without
    // reordering nothing is buffered and the limit is lifted.
    forEachSpan(info, draw_span, pairing.reorders ? kSpanLength : INT_MAX);
  }
}

template <size_t Source, size_t Destination>
constexpr Pairing kPairing(kFormats[Source].masks, kFormats[Destination].masks);

template <size_t Source, size_t Destination, uint32_t Variant>
void generatedBlit(const KIV_BlitInfo* info) {
  draw(*info, kPairing<Source, Destination>, Variant);
}

struct GeneratedRow {
  KIV_PixelFormatEnum src;
  KIV_PixelFormatEnum dst;
  uint32_t flags;
  uint32_t cpu_features;
  KIV_BlitFunc routine;
};

// The variant changes fastest, then the destination, then the source. Index 100 is pair 14 with
// variant 2, and pair 14 is source 4 with destination 2: ABGR8888 to ARGB8888, blending and
// scaled. The variants of a pair thus keep their order from kVariants, on which the search for the
// first match relies.
template <size_t Index>
constexpr GeneratedRow makeRow() {
  constexpr size_t kPair = Index / std::size(kVariants);
  constexpr size_t kSource = kPair / kDestinations;
  constexpr size_t kDestination = kPair % kDestinations;
  constexpr uint32_t kVariant = kVariants[Index % std::size(kVariants)];
  return {kFormats[kSource].code, kFormats[kDestination].code, kVariant, 0,
          generatedBlit<kSource, kDestination, kVariant>};
}

constexpr auto KIV_GeneratedBlitTable = []<size_t... Index>(std::index_sequence<Index...>) {
  return std::array{makeRow<Index>()...};
}(std::make_index_sequence<std::size(kFormats) * kDestinations * std::size(kVariants)>());

uint32_t detectCpuFeatures() {
  unsigned features = 0;
  // A forced value replaces detection altogether, and text that holds no number leaves 0, which
  // means no features.
  if (const char* forced = KIV_getenv("KIV_BLIT_CPU_FEATURES")) {
    KIV_sscanf(forced, "%u", &features);
    return features;
  }
  // The place in the list decides the bit: MMX is 1, 3DNow 2, SSE 4, SSE2 8 and AltiVec 16. A new
  // entry in the middle would shift the meaning of forced values.
  for (unsigned bit = 1; const auto has : {KIV_HasMMX, KIV_Has3DNow, KIV_HasSSE, KIV_HasSSE2, KIV_HasAltiVec}) {
    if (has()) features |= bit;
    bit <<= 1;
  }
  return features;
}

uint32_t cpuFeatures() {
  // Detection gives at most 31, so only a forced value can equal this mark, and then it is merely
  // read again at each call.
  constexpr uint32_t kNotComputed = 0x7FFFFFFF;
  static constinit std::atomic<uint32_t> features = kNotComputed;
  if (features == kNotComputed) features = detectCpuFeatures();
  return features;
}

}  // namespace
}  // namespace kiv::blit

// A row matches when it covers all the flags asked for, not when it equals them. Flags 0x12,
// blending with alpha modulation, pass over the first five variants and take the sixth. No variant
// has the colour key, so a request with one gets null.
KIV_BlitFunc KIV_ChooseGeneratedBlitter(const KIV_Surface* src) {
  const kiv::blit::Request request(src);
  const uint32_t features = kiv::blit::cpuFeatures();
  for (const kiv::blit::GeneratedRow& row : kiv::blit::KIV_GeneratedBlitTable) {
    if (row.src == request.src.format && row.dst == request.dst.format && !(request.flags & ~row.flags) &&
        !(row.cpu_features & ~features)) {
      return row.routine;
    }
  }
  return nullptr;
}
