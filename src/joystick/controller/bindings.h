// What the elements of a mapping come to: which joystick input drives which controller element, and over what range.
#pragma once

#include <algorithm>
#include <string_view>

#include "KIV_gamecontroller.h"
#include "base/support/vector.h"

namespace kiv::controller {

// A stretch of an axis. It runs backwards when `from` is the greater.
struct Range {
  int from = 0;
  int to = 0;

  bool operator==(const Range&) const = default;
  bool contains(int value) const { return value >= std::min(from, to) && value <= std::max(from, to); }
};

// A button, an axis or a hat, of a joystick or of a controller.
struct Element {
  KIV_ControllerBindType kind = KIV_CONTROLLERBINDTYPE_NONE;
  int index = 0;  // Straight from the text: a joystick need not have it.

  bool operator==(const Element&) const = default;
};

constexpr Element buttonElement(int index) { return {KIV_CONTROLLERBINDTYPE_BUTTON, index}; }
constexpr Element axisElement(int index) { return {KIV_CONTROLLERBINDTYPE_AXIS, index}; }
constexpr Element hatElement(int index) { return {KIV_CONTROLLERBINDTYPE_HAT, index}; }

constexpr bool isTrigger(Element output) {
  return output == axisElement(KIV_CONTROLLERAXIS_LEFTTRIGGER) ||
         output == axisElement(KIV_CONTROLLERAXIS_RIGHTTRIGGER);
}

}  // namespace kiv::controller

struct KIV_ControllerBinding {
  kiv::controller::Element input;
  kiv::controller::Range input_range;  // For an axis.
  int hat_mask = 0;                    // For a hat.
  kiv::controller::Element output;
  kiv::controller::Range output_range;  // For an axis.

  // What a value within the input range makes of an output axis and of an output button.
  int scale(int value) const;
  bool presses(int value) const;
};

namespace kiv::controller {

// A field that is no binding only leaves an error text; an overlong word also ends the list there.
Vector<KIV_ControllerBinding> parseBindings(std::string_view elements);

}  // namespace kiv::controller
