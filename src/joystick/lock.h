// The one recursive lock of joysticks, game controllers, their drivers and their databases.
#pragma once

// Whether the calling thread holds the lock.
bool KIV_JoysticksLocked();

namespace kiv::joystick {

// Holds the lock for a scope. Watchers and callbacks can close a joystick or controller in the middle of any report, so
// the memory of whatever is closed stays readable until the outermost Lock ends.
class [[nodiscard]] Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

// Gives up every level that the calling thread holds, if any, for a scope: for a wait on a thread that needs the lock.
class [[nodiscard]] Unlocked {
 public:
  Unlocked();
  ~Unlocked();
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  int levels_ = 0;
};

}  // namespace kiv::joystick
