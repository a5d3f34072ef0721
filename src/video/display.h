// Displays and display modes, for the video core and its drivers. Windows passed here are not validated.
#pragma once

#include "events/video_calls.h"
#include "events/video_records.h"

// Both return the new display's index, or -1. Adding a display moves the others' records.
int KIV_AddDisplayForMode(const KIV_DisplayMode* desktop_mode);
int KIV_AppendDisplay(KIV_VideoDisplay display, bool send_event);

// Null with the error text set when video is stopped or the index is out of range.
KIV_VideoDisplay* KIV_DisplayByIndex(int index);

KIV_VideoDisplay* KIV_DisplayOfWindow(KIV_Window* window);
int KIV_DisplayIndexForRect(int x, int y, int w, int h);

// Negative when a is listed before b.
int KIV_CompareDisplayModes(const KIV_DisplayMode& a, const KIV_DisplayMode& b);

// False when an equal mode is listed already or memory has run out.
bool KIV_AddModeToDisplay(KIV_VideoDisplay* display, const KIV_DisplayMode* mode);

// Asks the driver for the modes while the list is empty.
int KIV_CountDisplayModes(KIV_VideoDisplay* display);

KIV_DisplayMode* KIV_FindClosestModeOfDisplay(KIV_VideoDisplay* display, const KIV_DisplayMode* want,
                                              KIV_DisplayMode* closest);

// Switches to the closest mode, or to the desktop mode for null.
int KIV_ApplyDisplayMode(KIV_VideoDisplay* display, const KIV_DisplayMode* mode);

void KIV_FreeDisplayModes(KIV_VideoDisplay* display);

namespace kiv::video {

// Adds a display that lists one mode. Returns 0 or -1.
int addSingleModeDisplay(const KIV_DisplayMode& desktop_mode, const KIV_DisplayMode& listed_mode);

KIV_Rect boundsOf(KIV_VideoDisplay& display);

constexpr bool isPositionCode(int value) { return isUndefinedPosition(value) || isCenteredPosition(value); }

// The index of the display that a position code names; 0 when there is no such display.
int displayOfPositionCode(const KIV_VideoDevice& device, int coordinate);

// Where a window of the given size goes to be in the middle of `bounds`.
KIV_Point centeredIn(const KIV_Rect& bounds, int w, int h);

// KIV_GetWindowDisplayIndex and KIV_GetWindowDisplayMode without their checks.
int displayIndexOf(KIV_Window& window);
int fullscreenModeOf(KIV_Window& window, KIV_DisplayMode& mode);

}  // namespace kiv::video
