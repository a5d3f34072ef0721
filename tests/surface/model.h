// What a blit does to one pixel, stated plainly and without any of the blitter's code.
#pragma once

#include <cstdint>
#include <functional>

#include "KIV_surface.h"

namespace kiv::test {

struct Settings {
  KIV_BlendMode mode = KIV_BLENDMODE_NONE;
  KIV_Color modulation = {255, 255, 255, 255};
  bool keyed = false;
  bool scaled = false;
  bool runs = false;  // Run-length acceleration is asked for.
  uint32_t key = 0;
};

// From a source pixel and the destination pixel under it to the new destination pixel.
using PixelRule = std::function<uint32_t(uint32_t src, uint32_t dst)>;

// Empty for a blit that is not supported. The rule refers to the two formats.
PixelRule modelBlit(const KIV_PixelFormat& src, const KIV_PixelFormat& dst, const Settings& settings);

}  // namespace kiv::test
