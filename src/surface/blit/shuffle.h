// Vectors of bytes, and picking among them by indexes.
#pragma once

#if defined(__aarch64__)
#include <arm_neon.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// The two halves as one vector.
inline Bytes32 join(Bytes16 low, Bytes16 high) {
#if defined(__aarch64__)
  return std::bit_cast<Bytes32>(uint8x16x2_t{{low, high}});
#else
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
#endif
}

#if defined(__aarch64__)
// GCC takes vectors of 32 bytes apart byte by byte to shuffle them on arm64, so they go by a look-up in both halves.
inline Bytes32 lookUp(Bytes32 bytes, Bytes32 indexes) {
  const auto table = std::bit_cast<uint8x16x2_t>(bytes);
  const auto picks = std::bit_cast<uint8x16x2_t>(indexes);
  return std::bit_cast<Bytes32>(uint8x16x2_t{{vqtbl2q_u8(table, picks.val[0]), vqtbl2q_u8(table, picks.val[1])}});
}
#endif

// Picks among 32 bytes by indexes known when compiling. Where none leaves its half, x86 takes one instruction.
template <std::array<uint8_t, 32> Indexes>
inline Bytes32 shuffle(Bytes32 bytes) {
#if defined(__aarch64__)
  return lookUp(bytes, std::bit_cast<Bytes32>(Indexes));
#else
  return [&]<size_t... Byte>(std::index_sequence<Byte...>) {
    return __builtin_shufflevector(bytes, bytes, Indexes[Byte]...);
  }(std::make_index_sequence<32>());
#endif
}

// Picks among eight words by indexes below 8, not known when compiling.
inline Words8 permute(Words8 words, Words8 indexes) {
#if defined(__aarch64__)
  return std::bit_cast<Words8>(
      lookUp(std::bit_cast<Bytes32>(words), std::bit_cast<Bytes32>(indexes * 0x04040404u + 0x03020100u)));
#elif defined(__clang__)
  return __builtin_shufflevector(words, indexes);
#else
  return __builtin_shuffle(words, indexes);
#endif
}

}  // namespace kiv::blit
