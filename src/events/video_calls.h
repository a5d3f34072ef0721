// The calls that events make up into the video core, which defines them. They also call the public KIV_MinimizeWindow;
// a window's id, size and mouse rectangle are read from its record.
#pragma once

struct KIV_VideoDevice;
struct KIV_VideoDisplay;
struct KIV_Window;

// Null while video is stopped.
KIV_VideoDevice* KIV_CurrentVideoDevice();

// 0 for a display that is not the current device's.
int KIV_IndexOfDisplay(KIV_VideoDisplay* display);

// Tells the driver for every window whether drop events are wanted. Also called while video is stopped.
void KIV_RefreshDragAndDrop();

void KIV_UpdateWindowGrabState(KIV_Window* window);

// The number of message boxes being shown.
int KIV_MessageBoxCount();

// Each is called after the window's record has changed, and before the window event is pushed.
void KIV_OnWindowShown(KIV_Window* window);
void KIV_OnWindowHidden(KIV_Window* window);
void KIV_OnWindowMoved(KIV_Window* window);
void KIV_OnWindowResized(KIV_Window* window);
void KIV_OnWindowMinimized(KIV_Window* window);
void KIV_OnWindowRestored(KIV_Window* window);
void KIV_OnWindowEnter(KIV_Window* window);
void KIV_OnWindowLeave(KIV_Window* window);
void KIV_OnWindowFocusGained(KIV_Window* window);
void KIV_OnWindowFocusLost(KIV_Window* window);

namespace kiv::video {

// Whether the pointer is in the current device's window list. It is never read, so it may dangle. Any thread may ask.
bool isLiveWindow(const KIV_Window* window);

}  // namespace kiv::video
