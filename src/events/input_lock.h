// The lock over the keyboard, mouse, touch and gesture state, which the platform's threads change while the
// application reads it.
#pragma once

#include <cstdint>

#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "events/video_calls.h"
#include "events/video_records.h"

namespace kiv::events {

// Never held across a push, a driver's hook or a stream operation, so that any of them may call back in.
// Whoever needs video's lifetime_lock too takes that one first.
inline constinit RecursiveMutex input_lock;

// The only way to the process's one `State`: holds the lock for as long as it lives, which for a temporary, as in
// `Locked<Keyboard>()->mod`, is one statement.
template <class State>
class Locked {
 public:
  State* operator->() const { return &immortal<State>(); }
  State& operator*() const { return immortal<State>(); }

 private:
  ScopedLock<RecursiveMutex> lock_{input_lock};
};

// The window that input goes to. Its id is kept beside it, because the application may destroy the window while
// another thread is building an event.
struct Focus {
  KIV_Window* window = nullptr;
  uint32_t id = 0;

  static Focus on(KIV_Window* window) { return {window, window ? window->id : 0}; }

  // Whether the window is still there, or none was meant: a watcher of an event posted since may have destroyed it.
  bool isLive() const { return !window || (video::isLiveWindow(window) && window->id == id); }
};

}  // namespace kiv::events
