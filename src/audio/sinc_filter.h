// One wing of the resampler's filter, a Kaiser-windowed sinc, worked out at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <numbers>

namespace kiv::audio {

inline constexpr int kZeroCrossings = 5;
inline constexpr int kStepsPerCrossing = 512;
inline constexpr int kFilterSteps = kZeroCrossings * kStepsPerCrossing;

// The modified Bessel function I0 of the square root of `square`, by its power series.
constexpr double besselOfRoot(double square) {
  double sum = 1.0;
  for (int k = 20; k > 0; --k) sum = 1.0 + sum * square / (4.0 * k * k);
  return sum;
}

// sin(x) / x for x = pi * step / kStepsPerCrossing, by the sine's power series over its first half-wave.
constexpr double sincAt(int step) {
  constexpr double kRadiansPerStep = std::numbers::pi / kStepsPerCrossing;
  const double x = kRadiansPerStep * (step % kStepsPerCrossing);
  double series = 1.0;
  for (int k = 24; k > 0; k -= 2) series = 1.0 - series * x * x / (k * (k + 1));
  const double sign = step / kStepsPerCrossing % 2 == 0 ? 1.0 : -1.0;
  return sign * x * series / (kRadiansPerStep * step);
}

inline constexpr auto KIV_ResamplerFilter = [] {
  constexpr double kStopBandDecibels = 80.0;
  constexpr double kBeta = 0.1102 * (kStopBandDecibels - 8.7);
  constexpr double kWindowPeak = besselOfRoot(kBeta * kBeta);
  std::array<float, kFilterSteps + 1> filter{1.0f};
  for (int step = 1; step <= kFilterSteps; ++step) {
    const double r = static_cast<double>(step - 1) / kFilterSteps;  // The window runs one step behind the sinc.
    const double window = besselOfRoot(kBeta * kBeta * (1.0 - r * r)) / kWindowPeak;
    filter[static_cast<size_t>(step)] = static_cast<float>(window * sincAt(step));
  }
  return filter;
}();

}  // namespace kiv::audio
