// The link from adding an event to a thread that waits for one.
#pragma once

namespace kiv::events {

// Wakes a thread that is blocked in the video driver's wait. Call it after releasing the queue's lock.
void wakeWaiter();

}  // namespace kiv::events
