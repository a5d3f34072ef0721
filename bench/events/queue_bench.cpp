// The event queue beside the least that a thread-safe, time-stamping queue has to do.
#include <chrono>
#include <deque>
#include <mutex>

#include "KIV.h"
#include "support/row.h"

namespace {

constexpr int kEvents = 10000;

// Returns the number of events that came out.
template <class Push, class Poll>
int pushThenPoll(Push push, Poll poll) {
  // One event is reused for the whole round, and polling overwrites it.
  KIV_Event event = {.user = {KIV_USEREVENT}};
  for (int i = 0; i < kEvents; ++i) {
    event.user.code = i;
    push(&event);
  }
  int polled = 0;
  // Polls until the queue is empty, so a stray event makes the count too high just as a lost one
  // makes it too low.
  for (; poll(&event); ++polled) benchmark::DoNotOptimize(event);
  return polled;
}

void eventQueue(benchmark::State& state) {
  KIV_InitSubSystem(KIV_INIT_EVENTS);
  // An untimed round lets the queue grow to its full size and drains whatever was waiting in it
  // before the counter starts.
  pushThenPoll(KIV_PushEvent, KIV_PollEvent);
  const kiv::test::AllocationCounter allocations;
  bool complete = true;
  // `&=` evaluates its right side even after a failure; `&&` would skip the work from then on and
  // time an empty loop.
  for (auto _ : state) complete &= pushThenPoll(KIV_PushEvent, KIV_PollEvent) == kEvents;
  if (!complete) state.SkipWithError("events were lost");
  if (allocations.count() != 0) state.SkipWithError("the warm queue allocated");
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
}

void lockedDeque(benchmark::State& state) {
  std::recursive_mutex mutex;
  std::deque<KIV_Event> queue;
  const auto push = [&](KIV_Event* event) {
    // Dividing a duration by a duration gives a plain number, here whole milliseconds. The clock
    // is read before the lock is taken.
    event->common.timestamp = std::chrono::steady_clock::now().time_since_epoch() / std::chrono::milliseconds(1);
    const std::lock_guard lock(mutex);
    queue.push_back(*event);
  };
  const auto poll = [&](KIV_Event* event) {
    const std::lock_guard lock(mutex);
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    return true;
  };
  for (auto _ : state) pushThenPoll(push, poll);
}

const bool kAdded = kiv::bench::add({.name = "push and poll 10,000 events",
                                     .limit = 3,
                                     .kiv = eventQueue,
                                     .yardsticks = {{"std::deque", lockedDeque}}});

}  // namespace
