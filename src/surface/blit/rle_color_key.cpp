// Colour-key runs.
#include "surface/blit/blending.h"
#include "surface/blit/codec.h"
#include "surface/blit/rle.h"
#include "surface/blit/run_stream.h"

namespace kiv::blit {
namespace {

// Keeps the pixels that do not match the colour key unchanged in a single part per row, and draws
// or restores them from there. Encoding, drawing and restoring each derive the layout from the
// surface's own format, so that must stay the same while a stream exists. Drawing picks a plain
// copy or a mixer by format and surface alpha; restoring lays the runs over a surface filled with
// the key.
StreamLayout<1> KIV_RLEColorKeyStream(const KIV_Surface& surface) {
  const int bytes = surface.format->bytes_per_pixel;
  // Four-byte pixels get two-byte counts, which keeps each record a multiple of four bytes. A run
  // of 300 is one record there, but 255 and 45 for smaller pixels.
  return {0, {bytes == 4 ? PartLayout{2, UINT16_MAX, bytes} : PartLayout{1, UINT8_MAX, bytes}}};
}

// Calls use(draw) with the `Draw` that puts whole runs of a format onto its own kind.
template <class Use>
int withRunDrawer(const KIV_PixelFormat& format, uint8_t alpha, Use use) {
  const size_t bytes = format.bytes_per_pixel;
  if (alpha == kOpaque) {
    return use([=](const uint8_t* from, uint8_t* to, int count) { std::memcpy(to, from, count * bytes); });
  }
  if (bytes == 4 && hasFields(format, Xrgb8888::kMasks)) return use(Mixer32{alpha, 0});
  if (bytes == 2 && hasFields(format, Rgb565::kMasks)) return use(Mixer16<Spread565>{alpha});
  if (bytes == 2 && hasFields(format, Rgb555::kMasks)) return use(Mixer16<Spread555>{alpha});
  const auto mix = decoding(format, updating(format, Mixer32{alpha, Argb8888::kAlphaMask}));
  return use([&](const uint8_t* from, uint8_t* to, int total) {
    inPieces(total, kSpanLength, [&](ptrdiff_t x, int count) { mix(from + x * bytes, to + x * bytes, count); });
  });
}

}  // namespace

void restoreColorKeyRuns(KIV_Surface& surface) {
  fillPixels(surface, boundsOf(surface), surface.map->info.color_key);
  forEachRun(surface, KIV_RLEColorKeyStream(surface), boundsOf(surface), [&](const Run& run, const uint8_t* pixels) {
    std::memcpy(pixelAt(surface, run.x, run.y), pixels, size_t{surface.format->bytes_per_pixel} * run.count);
  });
}

}  // namespace kiv::blit

int KIV_RLEEncodeColorKey(KIV_Surface* surface) {
  using namespace kiv::blit;
  const size_t bytes = surface->format->bytes_per_pixel;
  if (bytes < 1 || bytes > 4) return -1;
  const Key key = colorKeyOf(*surface->format, surface->map->info.color_key);
  // Part 0 is the only one, so 1 means no part, and pixels matching the key become skips.
  const auto part_of = [key](uint32_t pixel) -> size_t { return key.matches(pixel) ? 1 : 0; };
  const auto pack = [&](const Run& run, uint8_t* to) {
    std::memcpy(to, kiv::pixelAt(*surface, run.x, run.y), bytes * run.count);
  };
  surface->map->stream = kiv::withPixelSize(static_cast<int>(bytes), [&](auto size) {
    return writeRuns<size>(*surface, KIV_RLEColorKeyStream(*surface), part_of, pack);
  });
  return surface->map->stream ? 0 : -1;
}

int KIV_RLEBlitColorKey(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect) {
  using namespace kiv::blit;
  // Surface alpha is read at each blit and is not stored in the runs, so a change of alpha leaves
  // the stream's contents valid.
  return withRunDrawer(*src->format, src->map->info.modulation.a, [&](const auto& draw) {
    return drawRuns(*src, KIV_RLEColorKeyStream(*src), *srcrect, *dst, *dstrect,
                    [&](size_t /*part*/, const uint8_t* from, uint8_t* to, int count) { draw(from, to, count); });
  });
}
