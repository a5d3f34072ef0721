// KIV_VECTORIZED marks a hot loop. NEON is part of arm64, so there it says nothing. On x86-64 the function is also
// compiled for AVX2 and AVX-512 and chosen at load time, which the sanitizers' start-up cannot bear. What the function
// calls is inlined, so that it is compiled for the same unit.
#pragma once

#include <cstddef>

namespace kiv {

// The width of a vector register that every processor of the kind has: NEON's 16 bytes, AVX2's 32. Loops written on the
// compilers' vector types take this many bytes a step.
#if defined(__aarch64__)
inline constexpr size_t kVectorBytes = 16;
#else
inline constexpr size_t kVectorBytes = 32;
#endif

}  // namespace kiv

#if defined(__x86_64__) && !defined(__clang__) && !defined(KIV_SANITIZED)
#define KIV_VECTORIZED __attribute__((flatten, target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define KIV_VECTORIZED __attribute__((flatten))
#endif
