// What the video core and the platform call of the mouse. Senders return true when an event was queued.
#pragma once

#include <atomic>
#include <cstdint>

#include "KIV_events.h"
#include "KIV_mouse.h"
#include "base/support/vector.h"

struct KIV_Surface;
struct KIV_Window;

// A driver's create hooks allocate it zeroed through KIV_malloc, and its free hook frees it.
struct KIV_Cursor {
  KIV_Cursor* next;
  void* driver_data;
};

// What a video driver may do for the mouse. Each is optional; those that return int give 0 or -1.
struct KIV_MouseHooks {
  KIV_Cursor* (*CreateCursor)(KIV_Surface* surface, int hot_x, int hot_y) = nullptr;
  KIV_Cursor* (*CreateSystemCursor)(KIV_SystemCursor id) = nullptr;
  int (*ShowCursor)(KIV_Cursor* cursor) = nullptr;  // Null hides it.
  void (*MoveCursor)(KIV_Cursor* cursor) = nullptr;
  void (*FreeCursor)(KIV_Cursor* cursor) = nullptr;
  void (*WarpMouse)(KIV_Window* window, int x, int y) = nullptr;
  int (*WarpMouseGlobal)(int x, int y) = nullptr;
  int (*SetRelativeMouseMode)(KIV_Bool enabled) = nullptr;
  int (*CaptureMouse)(KIV_Window* window) = nullptr;  // Null releases it.
  uint32_t (*GetGlobalMouseState)(int* x, int* y) = nullptr;
};

// The part of the mouse's state that video shares. The driver installs its hooks after KIV_MouseStartup, which
// clears them.
struct KIV_MouseRecord : KIV_MouseHooks {
  std::atomic<bool> relative_mode = false;
  std::atomic<bool> relative_mode_warp = false;  // Relative mode is emulated by warping to the window's centre.
  kiv::Vector<float> system_scale;  // The platform's speed curve, if any: one factor, or pairs of speed and factor.
};

int KIV_MouseStartup();
void KIV_MouseShutdown();
KIV_MouseRecord* KIV_GetMouseRecord();

// The window may be null in all senders. `state` is KIV_PRESSED or KIV_RELEASED, `button` 1 to 32.
bool KIV_PostMouseMotion(KIV_Window* window, uint32_t mouse_id, bool relative, int x, int y);
bool KIV_PostMouseButton(KIV_Window* window, uint32_t mouse_id, uint8_t state, int button);
// A negative `clicks` asks for them to be counted.
bool KIV_PostMouseButtonClicks(KIV_Window* window, uint32_t mouse_id, uint8_t state, int button, int clicks);
bool KIV_PostMouseWheel(KIV_Window* window, uint32_t mouse_id, float x, float y, uint32_t direction);

void KIV_SetMouseFocusWindow(KIV_Window* window);

// Works out which window should hold the capture and tells the driver. 0, or -1 when the driver refuses.
int KIV_UpdateMouseCapture(bool force_release);

// A null window stands for the one with the mouse focus.
void KIV_WarpMouseCore(KIV_Window* window, int x, int y, bool ignore_relative_mode);

// The mouse takes the cursor over and frees the default before it.
void KIV_SetDefaultCursorObject(KIV_Cursor* cursor);
void KIV_EnsureBlankDefaultCursor();
