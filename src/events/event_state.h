// The table of disabled event types.
#pragma once

namespace kiv::events {

void enableAllTypes();

}  // namespace kiv::events
