#pragma once

#include <bit>

// The smallest power of two that is at least x; above 2^30 that is the bit pattern 0x80000000.
constexpr int KIV_NextPowerOfTwo(int x) {
  return x <= 0 ? 1 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(x)));
}
