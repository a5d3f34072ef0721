// The library's clock and the pace of its rumble thread, both in the test's hands.
//
// Time moves only when the test moves it, or when the holder of the joystick lock sleeps. The rumble thread writes only
// during such a sleep and in flushOutput(), so what a test sees of the queue never depends on the scheduler.
#pragma once

#include <cstdint>

namespace kiv::test {

// Sets the clock and puts the rumble thread back on its leash.
void resetTime(uint32_t ticks);
void advanceTime(uint32_t ms);

// Returns once everything queued is written, unless the thread is stalled.
void flushOutput();

// The rumble thread does nothing until so much time has passed.
void stallOutput(uint32_t ms);

// The rumble thread runs whenever it can, as it does outside tests.
void unleashOutput();

}  // namespace kiv::test
