// The device lists of the "android" and "AAudio" drivers, which come from Java.
#pragma once

#include "KIV_string.h"

// Lists the capture devices and then the outputs. There are none without a Java VM.
void Android_DetectAudioDevices();

namespace kiv::audio {

// A device's name is its Android ID in decimal. No name is 0, which leaves the choice to the system.
inline int androidDeviceId(const char* name) { return name ? KIV_atoi(name) : 0; }

}  // namespace kiv::audio
