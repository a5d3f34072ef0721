// The words of a mapping. Case never matters.
#pragma once

#include <string_view>

#include "KIV_gamecontroller.h"

// Unknown for a name that is none. A leading sign is skipped.
KIV_GameControllerType KIV_ControllerTypeFromName(std::string_view name);

namespace kiv::controller {

// Each gives -1 for a name that is none.
KIV_ControllerAxis axisNamed(std::string_view name);
KIV_ControllerButton buttonNamed(std::string_view name);

// Takes a "+" or "-" off the front of `text` and returns it, or else 0.
char takeSign(std::string_view& text);

// What follows the first `key` in a mapping's text, up to the end of the whole text; null when the key is not there.
const char* afterKey(const char* text, const char* key);

// The start of `text`, up to its first comma.
std::string_view fieldAt(const char* text);

}  // namespace kiv::controller
