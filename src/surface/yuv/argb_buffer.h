// The stop-over of a conversion between YUV and an RGB format that has no routine of its own.
#pragma once

#include <cstdint>

#include "base/support/checked.h"
#include "base/support/owned.h"

namespace kiv::yuv {

struct ArgbBuffer {
  // `pixels` is null when memory runs out.
  ArgbBuffer(int width, int height) : pitch(checkedMultiply<int>(width, 4).value_or(0)) {
    if (pitch > 0) pixels = allocate<uint8_t>(static_cast<size_t>(pitch) * height);
  }

  int pitch;
  Buffer<uint8_t> pixels;
};

}  // namespace kiv::yuv
