// Whether the pump updates the devices that have to be polled.
#pragma once

#include <atomic>

namespace kiv::events {

// The values of KIV_AUTO_UPDATE_JOYSTICKS and KIV_AUTO_UPDATE_SENSORS.
inline constinit std::atomic<bool> auto_update_joysticks = true;
inline constinit std::atomic<bool> auto_update_sensors = true;

// The hint is on, and at least one type of event that the update could send is enabled.
bool pumpUpdatesJoysticks();
bool pumpUpdatesSensors();

// Takes the poll sentinel off the queue, if it is there.
void removeSentinel();

}  // namespace kiv::events
