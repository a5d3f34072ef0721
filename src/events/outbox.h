// Events, and calls that must follow them, that a subsystem gathers under its own lock and hands on once it has let go.
//
// The library holds no lock of its own while it runs application code (events/watchers.cpp), and posting an event runs
// the watchers. So a subsystem that finds its events under a lock adds them here, lets go, and then delivers. One
// thread at a time delivers, in the order of the additions, the events of every thread: so the events of one device
// keep their order even when two threads update it at once, since a second updater's events queue up behind the
// first's instead of overtaking them. A thread that finds another delivering leaves its events to that one, which
// takes them up unless it has been kept long enough already.
#pragma once

#include "KIV_events.h"
#include "base/support/lock.h"
#include "base/support/vector.h"

namespace kiv::events {

class Outbox {
 public:
  // Runs where the event would have been posted, holding no lock of the outbox's owner.
  using Action = void (*)(const KIV_Event& argument);

  constexpr Outbox() = default;
  Outbox(const Outbox&) = delete;

  // Gathers an event for posting, if its type is enabled. False when it is not, or there is no memory for it.
  bool post(const KIV_Event& event);
  // The same whether or not the type is enabled.
  bool push(const KIV_Event& event) { return call(nullptr, event); }
  // Gathers a call, made in its turn among the events, with its own copy of `argument`.
  bool call(Action action, const KIV_Event& argument);

  // Posts and calls what was gathered, unless another thread is doing that already. Call it with the owner's lock let
  // go, or held only by the application itself.
  void deliver();
  // Frees the memory kept for the next events, unless some are still on their way. For the owner's stop.
  void release();

 private:
  struct Entry {
    KIV_Event event;
    Action action;  // Null for a post.
  };

  static constexpr int kRounds = 4;

  Mutex lock_;  // Held over no post and no call.
  Vector<Entry> entries_;
  int next_ = 0;
  bool delivering_ = false;
};

}  // namespace kiv::events
