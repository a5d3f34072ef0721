// Where the samples of a YUV image lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "KIV_pixels.h"

namespace kiv::yuv {

// A chroma sample covers 2x2 pixels, but in the packed layout two pixels of one row.
enum class Layout { kPlanar, kSemiPlanar, kPacked };

// Bytes from one sample to the next of its kind.
constexpr int lumaStep(Layout layout) { return layout == Layout::kPacked ? 2 : 1; }
constexpr int chromaStep(Layout layout) {
  return layout == Layout::kPacked ? 4 : layout == Layout::kSemiPlanar ? 2 : 1;
}

// The chroma samples across `pixels`; an odd pixel has one to itself.
constexpr int halved(int pixels) { return pixels / 2 + pixels % 2; }

// Nothing for a code that is not one of the seven YUV formats.
std::optional<Layout> layoutOf(KIV_PixelFormatEnum format);

// The first luma and chroma samples of one row of pixels.
struct Row {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
};

// The order of U and V is in the pointers, so code that works on planes needs no format.
struct Planes {
  Layout layout;
  Row first;
  ptrdiff_t luma_pitch;
  ptrdiff_t chroma_pitch;

  Row row(int index) const {
    const ptrdiff_t chroma_offset = (layout == Layout::kPacked ? index : index / 2) * chroma_pitch;
    return {first.y + index * luma_pitch, first.u + chroma_offset, first.v + chroma_offset};
  }
};

}  // namespace kiv::yuv

// Nothing, with the error text set, for a format that is not YUV. The planes of a source are only read.
std::optional<kiv::yuv::Planes> GetYUVPlanes(int height, KIV_PixelFormatEnum format, const void* pixels, int pitch);

// The bytes and the luma pitch of an image without padding; either output may be null. 0, or -1 with no error text.
int KIV_CalculateYUVSize(KIV_PixelFormatEnum format, int width, int height, size_t* size, size_t* pitch);
