// Conversions to integers that are defined for every input and agree on all processors.
#pragma once

#include <concepts>
#include <limits>
#include <utility>

namespace kiv {

// Truncates toward zero and holds the result in T's range; NaN gives 0.
template <std::integral T, std::floating_point F>
constexpr T saturate(F value) {
  using Limits = std::numeric_limits<T>;
  if (value >= static_cast<F>(Limits::max())) return Limits::max();
  if (value > static_cast<F>(Limits::min())) return static_cast<T>(value);
  return value <= static_cast<F>(Limits::min()) ? Limits::min() : T{0};
}

template <std::integral T, std::integral From>
constexpr T saturate(From value) {
  using Limits = std::numeric_limits<T>;
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  return std::cmp_less(value, Limits::min()) ? Limits::min() : static_cast<T>(value);
}

}  // namespace kiv
