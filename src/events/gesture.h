// What touch and the queue call of gesture recognition.
#pragma once

#include "KIV_events.h"

// Every touch device has a record, which holds its templates. Both return 0 or -1.
int KIV_GestureAddTouch(KIV_TouchID touch_id);
int KIV_GestureRemoveTouch(KIV_TouchID touch_id);

// Sees every event that has been queued, and may push a gesture event after it.
void KIV_GestureProcessEvent(const KIV_Event& event);
