// The motors of a Switch pad. They take a packet only so often, and stop unless it is repeated.
#pragma once

#include <cstdint>

#include "joystick/hidapi/drivers/switch_link.h"

namespace kiv::hidapi::nintendo {

struct SwitchRumble {
  SwitchLink& link;
  bool active = false;
  uint64_t write_ticks = 0;

  // What came too soon after the last write: the strongest request, as low << 16 | high, and a stop after it.
  uint32_t held_strength = 0;
  bool stop_held = false;
};

// Sends the strengths, or holds them for a later update. 0, or -1 when a packet could not be queued.
int requestRumble(SwitchRumble& rumble, uint16_t low, uint16_t high);

// For every update.
void keepRumbling(SwitchRumble& rumble);

// Forgets all requests, without telling the pad.
void resetRumble(SwitchRumble& rumble);

}  // namespace kiv::hidapi::nintendo
