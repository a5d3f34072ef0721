// Vectors of bytes, and picking among sixteen of them by indexes that are not known when compiling.
#pragma once

#if defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <bit>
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

// The same for eight words, by indexes below 8.
inline Words8 permute(Words8 words, Words8 indexes) {
#if defined(__aarch64__)
  const auto bytes = std::bit_cast<Bytes32>(words);
  const auto picks = std::bit_cast<Bytes32>(indexes * 0x04040404u + 0x03020100u);
  const uint8x16x2_t table = {
      {__builtin_shufflevector(bytes, bytes, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
       __builtin_shufflevector(bytes, bytes, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31)}};
  const Bytes16 low =
      vqtbl2q_u8(table, __builtin_shufflevector(picks, picks, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  const Bytes16 high = vqtbl2q_u8(
      table, __builtin_shufflevector(picks, picks, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
  return std::bit_cast<Words8>(__builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
#elif defined(__clang__)
  return __builtin_shufflevector(words, indexes);
#else
  return __builtin_shuffle(words, indexes);
#endif
}

}  // namespace kiv::blit
