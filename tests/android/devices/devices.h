// What the cases of the input devices share.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "android/harness/activity.h"

namespace kiv::test {

// Android's key codes and axes of a full gamepad, for Gamepad.connect. Its d-pad is a hat.
inline constexpr const char* kPadKeys = "96 97 99 100 109 110 108 106 107 102 103";
inline constexpr const char* kPadAxes = "23 22 18 17 16 15 14 11 1 0";

inline void connectPad(int id, const char* keys = kPadKeys, const char* axes = kPadAxes, bool vibrates = false) {
  java("Gamepad.connect", id, "Pad", 0x1234, 0x5678, keys, axes, vibrates);
}

// Runs `main` as an application that has started these subsystems, and has no accelerometer among its joysticks.
void runWith(KIV_InitFlags flags, const std::function<void()>& main);

// Moves the tick clock on, so that every search for devices is due.
void makeScanDue();

inline void scan() {
  makeScanDue();
  KIV_JoystickUpdate();
}

// While this is set, a timed wait of the library runs it in place of waiting, with the lock released, and times out.
extern std::function<void()> instead_of_waiting;

// Polls all events, and gives those of keys and of joysticks' buttons and axes as texts.
std::vector<std::string> takeInput();

}  // namespace kiv::test
