// Blocks of pixel rows: whether one lies inside an image, and copying one between buffers of different pitches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/driver.h"

namespace kiv::render {

// False for a negative size.
constexpr bool liesWithin(const KIV_Rect& rect, int w, int h) {
  return rect.x >= 0 && rect.y >= 0 && rect.w >= 0 && rect.h >= 0 && rect.w <= w - rect.x && rect.h <= h - rect.y;
}

inline void copyRows(Plane from, uint8_t* to, ptrdiff_t pitch, size_t row_bytes, int rows) {
  for (ptrdiff_t row = 0; row < rows; ++row) std::memmove(to + row * pitch, from.bytes + row * from.pitch, row_bytes);
}

}  // namespace kiv::render
