// Vectors of bytes, and picking among sixteen of them by indexes that are not known when compiling.
#pragma once

#if defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <cstdint>

namespace kiv::blit {

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Halves8 = uint16_t __attribute__((vector_size(16)));
using Words4 = uint32_t __attribute__((vector_size(16)));
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Words8 = uint32_t __attribute__((vector_size(32)));

// The compilers spell this differently, and Clang makes no table look-up of its own spelling. Indexes are below 16.
inline Bytes16 shuffle(Bytes16 bytes, Bytes16 indexes) {
#if defined(__aarch64__)
  return vqtbl1q_u8(bytes, indexes);
#elif defined(__clang__)
  return __builtin_shufflevector(bytes, indexes);
#else
  return __builtin_shuffle(bytes, indexes);
#endif
}

}  // namespace kiv::blit
