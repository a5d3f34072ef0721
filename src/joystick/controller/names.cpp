/*
 * Translates between the words of mapping text and the enumeration values, using tables in which a
 * word's position is its value. indexOf and nameAt do the two directions for the axis and button
 * functions, and the type lookup uses indexOf as well. The remaining helpers cut keys, fields and
 * signs out of mapping text without copying it.
 */
#include "joystick/controller/names.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "base/support/text.h"

namespace {

using Names = std::span<const char* const>;

constexpr const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

constexpr const char* kButtonNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

constexpr const char* kTypeNames[] = {
    "unknown", "xbox360",    "xboxone",      "ps3",          "ps4",        "switchpro",   "virtual",
    "ps5",     "amazonluna", "googlestadia", "nvidiashield", "joyconleft", "joyconright", "joyconpair",
};

// These catch a missing or surplus word, but not two that are swapped: the order must be kept in
// step with the enumerations by hand.
static_assert(std::size(kAxisNames) == KIV_CONTROLLERAXIS_COUNT);
static_assert(std::size(kButtonNames) == KIV_CONTROLLERBUTTON_COUNT);
static_assert(std::size(kTypeNames) == KIV_GAMECONTROLLERTYPE_JOYCONPAIR + 1);

int indexOf(Names names, std::string_view name) {
  const auto found =
      std::ranges::find_if(names, [=](const char* known) { return kiv::equalsIgnoringCase(known, name); });
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The signed size keeps the comparison with an int free of unsigned conversion.
const char* nameAt(Names names, int index) { return index >= 0 && index < std::ssize(names) ? names[index] : nullptr; }

}  // namespace

namespace kiv::controller {

KIV_ControllerAxis axisNamed(std::string_view name) { return indexOf(kAxisNames, name); }

KIV_ControllerButton buttonNamed(std::string_view name) { return indexOf(kButtonNames, name); }

char takeSign(std::string_view& text) {
  if (!text.starts_with('+') && !text.starts_with('-')) return 0;
  const char sign = text.front();
  text.remove_prefix(1);
  return sign;
}

const char* afterKey(const char* text, const char* key) {
  // The key is matched anywhere, even in the middle of a word, so callers include punctuation such
  // as the colon. The result points into the text and runs past the field's end.
  const char* found = std::strstr(text, key);
  return found ? found + std::strlen(key) : nullptr;
}

// The view has no terminator of its own; copy it before passing it to a function that needs one.
std::string_view fieldAt(const char* text) { return {text, std::strcspn(text, ",")}; }

}  // namespace kiv::controller

KIV_GameControllerType KIV_ControllerTypeFromName(std::string_view name) {
  kiv::controller::takeSign(name);
  // The -1 for an unknown word is raised to the unknown type, which is the table's entry 0.
  return std::max<int>(indexOf(kTypeNames, name), KIV_GAMECONTROLLERTYPE_UNKNOWN);
}

KIV_ControllerAxis KIV_GameControllerGetAxisFromString(const char* name) {
  std::string_view text = kiv::viewOf(name);
  // Dropping the sign lets "-lefty" give the same axis as "lefty". The button lookup does not do
  // this, so "+a" finds nothing there.
  kiv::controller::takeSign(text);
  return kiv::controller::axisNamed(text);
}

const char* KIV_GameControllerGetStringForAxis(KIV_ControllerAxis axis) { return nameAt(kAxisNames, axis); }

KIV_ControllerButton KIV_GameControllerGetButtonFromString(const char* name) {
  return kiv::controller::buttonNamed(kiv::viewOf(name));
}

const char* KIV_GameControllerGetStringForButton(KIV_ControllerButton button) { return nameAt(kButtonNames, button); }
