// What joysticks ask of the layers beside and above them, which define these.
#pragma once

// Also called while video is stopped.
bool KIV_AnyWindowExists();

extern "C" int KIV_GetAndroidSDKVersion(void);
