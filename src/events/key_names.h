// The default keymap, which is kept in one table with the names of the keys.
#pragma once

#include <array>

#include "KIV_keycode.h"

namespace kiv::events {

using Keymap = std::array<KIV_Keycode, KIV_NUM_SCANCODES>;

const Keymap& defaultKeymap();

}  // namespace kiv::events
