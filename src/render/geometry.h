// Triangles as they are handed to a driver: views of the caller's arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "KIV_pixels.h"
#include "KIV_rect.h"

namespace kiv::render {

// Values that lie `stride` bytes apart, at any alignment. A stride of 0 repeats one value.
template <class T>
struct Strided {
  const void* first = nullptr;
  int stride = sizeof(T);

  T operator[](int index) const {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(first) + ptrdiff_t{index} * stride, sizeof value);
    return value;
  }
};

// By the time a driver sees it, every index is in range and every texture coordinate lies in 0..1.
struct Geometry {
  Strided<KIV_FPoint> positions;
  Strided<KIV_Color> colors;
  Strided<KIV_FPoint> uvs;  // Only with a texture.
  int vertex_count = 0;
  const void* indices = nullptr;
  int index_count = 0;
  int index_size = sizeof(int32_t);
  KIV_FPoint scale = {1, 1};  // The driver multiplies the positions by it.

  // Three for each triangle.
  int cornerCount() const { return indices ? index_count : vertex_count; }

  int vertexAt(int corner) const {
    if (!indices) return corner;
    if (index_size == 1) return Strided<uint8_t>{indices}[corner];
    if (index_size == 2) return Strided<uint16_t>{indices}[corner];
    return Strided<int32_t>{indices}[corner];
  }
};

}  // namespace kiv::render
