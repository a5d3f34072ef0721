#include "base/support/failure.h"
#include "events/device_calls.h"
#include "events/video_calls.h"

#define WEAK [[gnu::weak]]

WEAK KIV_VideoDevice* KIV_CurrentVideoDevice() { return nullptr; }
WEAK int KIV_IndexOfDisplay(KIV_VideoDisplay*) { return 0; }
WEAK int KIV_MessageBoxCount() { return 0; }
WEAK void KIV_RefreshDragAndDrop() {}
WEAK void KIV_UpdateWindowGrabState(KIV_Window*) {}
WEAK void KIV_OnWindowEnter(KIV_Window*) {}
WEAK void KIV_OnWindowFocusGained(KIV_Window*) {}
WEAK void KIV_OnWindowFocusLost(KIV_Window*) {}
WEAK void KIV_OnWindowHidden(KIV_Window*) {}
WEAK void KIV_OnWindowLeave(KIV_Window*) {}
WEAK void KIV_OnWindowMinimized(KIV_Window*) {}
WEAK void KIV_OnWindowMoved(KIV_Window*) {}
WEAK void KIV_OnWindowResized(KIV_Window*) {}
WEAK void KIV_OnWindowRestored(KIV_Window*) {}
WEAK void KIV_OnWindowShown(KIV_Window*) {}
