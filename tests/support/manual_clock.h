// A clock that moves only when told to. For tests that link manual_clock.cpp and go WITHOUT the component "ticks".
#pragma once

#include <cstdint>

namespace kiv::test {

// It starts at 0. KIV_Delay advances it too, and returns at once.
void advanceClock(uint64_t milliseconds);

}  // namespace kiv::test
