// What the two halves of the haptic core share.
#pragma once

#include <cstdint>

#include "haptic/backend.h"

namespace kiv::haptic {

// Whether the pointer is an open device; sets the error text when not.
bool validate(const KIV_Haptic* haptic);

// Whether the device is open and has the feature; otherwise the error text says that it cannot do `what`.
bool require(const KIV_Haptic* haptic, uint32_t feature, const char* what);

// Turns a back end's result into 0 or -1.
constexpr int outcome(int result) { return result < 0 ? -1 : 0; }

}  // namespace kiv::haptic
