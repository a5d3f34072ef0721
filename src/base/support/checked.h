// Size arithmetic that notices overflow.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>

namespace kiv {

// The exact sum or product of integers of any types, when it (and each step toward it) fits in T.
template <std::integral T = size_t>
constexpr std::optional<T> checkedAdd(std::integral auto first, std::integral auto... rest) {
  T sum{};
  if (__builtin_add_overflow(first, 0, &sum) || (__builtin_add_overflow(sum, rest, &sum) || ...)) return std::nullopt;
  return sum;
}

template <std::integral T = size_t>
constexpr std::optional<T> checkedMultiply(std::integral auto first, std::integral auto... rest) {
  T product{};
  if (__builtin_add_overflow(first, 0, &product) || (__builtin_mul_overflow(product, rest, &product) || ...)) {
    return std::nullopt;
  }
  return product;
}

// For a value that is not negative and a positive divisor. Cannot overflow.
template <std::integral T>
constexpr T divideRoundingUp(T value, std::type_identity_t<T> divisor) {
  return value / divisor + (value % divisor != 0);
}

}  // namespace kiv
