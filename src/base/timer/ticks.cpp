/*
 * Measures time since a recorded start, and sleeps. The start is taken by whichever call needs it
 * first and shared by all threads through an atomic. Ticks are milliseconds from that start, while
 * the performance counter hands out the raw clock reading with its frequency.
 */
#include "base/timer/ticks.h"

#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "KIV_timer.h"

namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kNotStarted = -1;

struct Reading {
  int64_t count;
  int64_t frequency;
};

// A kernel either has the raw monotonic clock or never has it, so all readings of a process have one frequency.
Reading readClock() {
  if (timespec now{}; clock_gettime(CLOCK_MONOTONIC_RAW, &now) == 0) {
    return {now.tv_sec * kNanosecondsPerSecond + now.tv_nsec, kNanosecondsPerSecond};
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  return {now.tv_sec * kMicrosecondsPerSecond + now.tv_usec, kMicrosecondsPerSecond};
}

constinit std::atomic<int64_t> start_count = kNotStarted;

int64_t start() {
  int64_t recorded = start_count;
  if (recorded != kNotStarted) return recorded;
  const int64_t now = readClock().count;
  // If two threads race, the loser's exchange fails and puts the winner's count in `recorded`, so
  // both return the same start.
  return start_count.compare_exchange_strong(recorded, now) ? now : recorded;
}

// Whole seconds and their fractions are subtracted apart, and the fractions' difference is cut toward zero.
template <int64_t kFrequency>
uint64_t millisecondsBetween(int64_t from, int64_t to) {
  // From 1.9 s to 3.2 s in nanoseconds this is (3 - 1) * 1000 + (200,000,000 - 900,000,000) /
  // 1,000,000 = 2000 - 700 = 1300.
  return (to / kFrequency - from / kFrequency) * 1000 + (to % kFrequency - from % kFrequency) / (kFrequency / 1000);
}

}  // namespace

void KIV_TicksStart() { start(); }

void KIV_TicksStop() { start_count = kNotStarted; }

uint64_t KIV_GetTicks64() {
  // Read before the present time; otherwise the first call could record a start later than `now`.
  const int64_t from = start();
  const Reading now = readClock();
  return now.frequency == kNanosecondsPerSecond ? millisecondsBetween<kNanosecondsPerSecond>(from, now.count)
                                                : millisecondsBetween<kMicrosecondsPerSecond>(from, now.count);
}

// Keeps the low 32 bits, so the value starts again from 0 after 4,294,967,295.
uint32_t KIV_GetTicks() { return static_cast<uint32_t>(KIV_GetTicks64()); }

uint64_t KIV_GetPerformanceCounter() {
  KIV_TicksStart();
  return readClock().count;
}

uint64_t KIV_GetPerformanceFrequency() {
  KIV_TicksStart();
  return readClock().frequency;
}

void KIV_Delay(uint32_t ms) {
  // 1500 ms becomes 1 s and 500,000,000 ns. An interrupted nanosleep writes the unslept rest back
  // here, so the next round sleeps only for that.
  timespec remaining{ms / 1000, ms % 1000 * 1'000'000L};
  do {
    errno = 0;
  } while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR);
}
