// The senders of window, display, clipboard, drop and quit events. Each returns true when its event was queued, and
// sets no error text of its own.
#pragma once

#include <cstdint>

#include "KIV_events.h"
#include "events/queue.h"

struct KIV_VideoDisplay;
struct KIV_Window;

// Brings the window record in step and calls the video core's hook first. A report that changes nothing is dropped,
// as is one for a null window.
bool KIV_PostWindowEvent(KIV_Window* window, uint8_t event, int data1, int data2);

// Stores a new orientation in the display record; an unchanged or unknown one is dropped.
bool KIV_PostDisplayEvent(KIV_VideoDisplay* display, uint8_t event, int data1);

bool KIV_PostClipboardChanged();

// The window may be null and the text is copied. The first item of a run is preceded by KIV_DROPBEGIN.
bool KIV_PostDropItem(KIV_Window* window, KIV_EventType type, const char* text);
bool KIV_PostDropFile(KIV_Window* window, const char* file);
bool KIV_PostDropComplete(KIV_Window* window);

// Also stands in for a termination signal that has been caught but not reported yet.
bool KIV_PostQuit();
