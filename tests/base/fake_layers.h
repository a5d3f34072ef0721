// The layers above base, reduced to a record of what base asked of them.
#pragma once

#include <optional>
#include <string>

#include "KIV_window.h"
#include "support/test.h"

namespace kiv::test {

struct FakeLayers {
  std::string calls;          // Such as "+events +video -video ".
  std::string failing_start;  // The subsystem that refuses to start.
  uint32_t window_flags = 0;  // Of the window with the focus.
  std::optional<int> pressed_button;
  std::string box_message;
  const char* storage = ".";

  std::string takeCalls() { return std::exchange(calls, {}); }
};

extern FakeLayers layers;

}  // namespace kiv::test
