// The time-outs of condition variables and semaphores.
#pragma once

#include <cstdint>
#include <ctime>

namespace kiv {

// The wall-clock time `ms` milliseconds from now, which is what the platform's timed waits take.
inline timespec deadlineAfter(uint32_t ms) {
  constexpr long kNanosecondsPerSecond = 1'000'000'000;
  timespec time{};
  clock_gettime(CLOCK_REALTIME, &time);
  const long nanoseconds = time.tv_nsec + ms % 1000 * 1'000'000L;
  return {time.tv_sec + ms / 1000 + nanoseconds / kNanosecondsPerSecond, nanoseconds % kNanosecondsPerSecond};
}

}  // namespace kiv
