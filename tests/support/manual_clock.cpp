/*
 * Gives the library's tick functions one shared count of milliseconds, which advanceClock and
 * KIV_Delay move forward.
 */
#include "support/manual_clock.h"

#include <atomic>

#include "KIV_timer.h"
#include "base/timer/ticks.h"

namespace {

std::atomic<uint64_t> now = 0;

}  // namespace

void kiv::test::advanceClock(uint64_t milliseconds) { now += milliseconds; }

void KIV_TicksStart() {}
void KIV_TicksStop() { now = 0; }
uint64_t KIV_GetTicks64() { return now; }
uint32_t KIV_GetTicks() { return static_cast<uint32_t>(now); }
uint64_t KIV_GetPerformanceCounter() { return now; }
// The counter is in milliseconds, so a second has 1000.
uint64_t KIV_GetPerformanceFrequency() { return 1000; }
void KIV_Delay(uint32_t ms) { now += ms; }
