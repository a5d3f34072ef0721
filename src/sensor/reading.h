// Copying the values of a reading, for the device's sensors and those of controllers alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/support/failure.h"
#include "base/support/out_parameter.h"

namespace kiv::sensor {

// In both directions the count is taken as unsigned, so a negative one means as many as there are.
inline void storeReading(std::span<float> to, const float* values, int count) {
  std::copy_n(values, std::min(static_cast<size_t>(count), to.size()), to.begin());
}

// `sensor` is any record with `data` and `timestamp_us`.
int fetchReading(const auto& sensor, uint64_t* timestamp_us, float* values, int count) {
  if (!values && count != 0) return invalidParameter("data");
  std::copy_n(sensor.data.begin(), std::min(static_cast<size_t>(count), sensor.data.size()), values);
  storeIfWanted(timestamp_us, sensor.timestamp_us);
  return 0;
}

}  // namespace kiv::sensor
