// Moments on the 32-bit tick clock, which wraps after 49 days.
#pragma once

#include <cstdint>

#include "KIV_timer.h"

namespace kiv {

// Right as long as the two lie less than 24 days apart.
constexpr bool ticksReached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(deadline - now) <= 0; }

// Never 0, so that 0 can stand for no deadline.
inline uint32_t deadlineIn(uint32_t milliseconds) {
  const uint32_t deadline = KIV_GetTicks() + milliseconds;
  return deadline != 0 ? deadline : 1;
}

// Lets something happen at once, and after that at most once in each interval.
template <uint32_t kIntervalMs>
class RateLimit {
 public:
  bool pass() {
    const uint32_t now = KIV_GetTicks();
    if (passed_ && now - last_ < kIntervalMs) return false;
    passed_ = true;
    last_ = now;
    return true;
  }

 private:
  bool passed_ = false;
  uint32_t last_ = 0;
};

}  // namespace kiv
