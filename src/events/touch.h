// What the video core and the platform call of the touch state.
#pragma once

#include "KIV_touch.h"

struct KIV_Window;

int KIV_TouchStartup();
void KIV_TouchShutdown();

// Returns the device's index, also when it was known already, or -1. The name is copied and may be null.
int KIV_AddTouchDevice(KIV_TouchID id, KIV_TouchDeviceType type, const char* name);
void KIV_RemoveTouchDevice(KIV_TouchID id);

// Positions run from 0 to 1 across the window, which may be null. Both return 1 when a finger event was queued, 0 when
// none was, and -1 for an unknown device.
int KIV_PostTouchContact(KIV_TouchID touch_id, KIV_FingerID finger_id, KIV_Window* window, bool down, float x, float y,
                         float pressure);
int KIV_PostTouchMotion(KIV_TouchID touch_id, KIV_FingerID finger_id, KIV_Window* window, float x, float y,
                        float pressure);
