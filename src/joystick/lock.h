// The one recursive lock of joysticks, game controllers, their drivers and their databases.
//
// Nothing runs application code under it (events/watchers.cpp): reports gather their events in the outbox, which is
// delivered when the outermost scope of the library ends; the callbacks of virtual joysticks run with the lock let go.
// Only the levels that the application itself holds (KIV_LockJoysticks) are never let go by the library, so whatever
// it calls meanwhile runs under them.
#pragma once

#include <cstring>

#include "KIV_hints.h"
#include "events/outbox.h"
#include "events/queue.h"

// Whether the calling thread holds the lock.
bool KIV_JoysticksLocked();

namespace kiv::joystick {

// Holds the lock for a scope, and delivers the outbox when the outermost one ends. A joystick or controller that is
// closed meanwhile, on any thread, stays readable until the last Lock of all threads ends.
class [[nodiscard]] Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

// Gives up, for a scope, every level that the library holds on the calling thread, but none that the application
// holds: for a call that may wait on, or run the code of, another thread that needs the lock. Everything read under the
// lock before must be looked up again afterwards.
class [[nodiscard]] Unlocked {
 public:
  Unlocked();
  ~Unlocked();
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  int levels_ = 0;
};

// Whether the calling thread holds the lock through KIV_LockJoysticks, so that Unlocked lets go of nothing.
bool isHeldByApplication();

// What goes out once the lock is let go, in the order in which it was gathered. Needs the lock.
events::Outbox& outbox();

// Gathers the event of this member record, if its type is enabled; the rest of the event is zero. Needs the lock.
template <class Record>
bool post(const Record& record) {
  static_assert(sizeof record <= sizeof(KIV_Event));
  KIV_Event event = events::blankEvent(record.type);
  std::memcpy(&event, &record, sizeof record);
  return outbox().post(event);
}

template <KIV_HintCallback kCallback>
void removeHintCallbackNow(const KIV_Event& registration) {
  KIV_DelHintCallback(static_cast<const char*>(registration.user.data1), kCallback, registration.user.data2);
}

// Removes a hint callback, at once where the calling thread does not hold the lock, else once it has let go: a removal
// may wait for a call under way on another thread, which may wait for the lock. `name` must be static, and `userdata`
// must tell this registration apart from any later one of the same callback, which a late removal must not take.
template <KIV_HintCallback kCallback>
void removeHintCallback(const char* name, void* userdata) {
  KIV_Event registration = events::blankEvent(KIV_USEREVENT);
  registration.user.data1 = const_cast<char*>(name);
  registration.user.data2 = userdata;
  if (KIV_JoysticksLocked()) {
    outbox().call(removeHintCallbackNow<kCallback>, registration);
  } else {
    removeHintCallbackNow<kCallback>(registration);
  }
}

}  // namespace kiv::joystick
