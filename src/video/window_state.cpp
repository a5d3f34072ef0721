/*
 * Changes how a window is shown, stacked, styled and focused, mostly by validating it, leaving
 * early if its flags make the request pointless, and calling the driver. Only the style switches
 * write flags here. Hiding and minimizing first give up the display, which can run event watchers
 * that destroy the window. For that reason a KnownWindow is made before such steps and asked
 * before the window is touched again.
 */
#include "KIV_events.h"
#include "events/keyboard.h"
#include "events/mouse.h"
#include "events/senders.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// A driver that cannot show or hide has no window system to hand out the focus either.
void moveFocusTo(KIV_Window* window) {
  KIV_SetMouseFocusWindow(window);
  KIV_SetKeyboardFocusWindow(window);
}

using SwitchSlot = decltype(&KIV_VideoDevice::SetWindowBordered);

// `flag_on` and `argument` are separate because a flag may mean the opposite of the driver's
// argument: KIV_SetWindowBordered with false turns KIV_WINDOW_BORDERLESS on and passes false.
void switchStyle(KIV_Window* window, KIV_WindowFlags flag, bool flag_on, SwitchSlot slot, bool argument) {
  KIV_VideoDevice* device = validate(window);
  // A request that the driver cannot serve, or that arrives during fullscreen, is dropped without
  // an error and leaves the flag unchanged.
  if (!device || !(device->*slot) || window->has(KIV_WINDOW_FULLSCREEN) || window->has(flag) == flag_on) return;
  // The flag changes before the call, so a driver that reads the window's flags sees the new
  // style.
  window->setFlags(flag, flag_on);
  (device->*slot)(device, window, argument);
}

}  // namespace

void KIV_ShowWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device || window->has(KIV_WINDOW_SHOWN)) return;
  // Taken before the driver call and the focus change, as either may lead to watchers that destroy
  // the window.
  const KnownWindow known(*window);
  if (device->ShowWindow) {
    device->ShowWindow(device, window);
  } else {
    moveFocusTo(window);
  }
  if (known.isLive()) KIV_PostWindowEvent(window, KIV_WINDOWEVENT_SHOWN, 0, 0);
}

void KIV_HideWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device || !window->has(KIV_WINDOW_SHOWN)) return;
  const KnownWindow known(*window);
  // Marks the time from giving up the display until the driver has hidden the window, and is
  // cleared before the hidden event goes out.
  window->is_hiding = true;
  KIV_UpdateFullscreenState(window, false);
  device = known.validate();  // A watcher of the resize that leaving the display posts may have destroyed it.
  if (!device) return;
  if (device->HideWindow) {
    device->HideWindow(device, window);
  } else {
    moveFocusTo(nullptr);
  }
  window->is_hiding = false;
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_HIDDEN, 0, 0);
}

void KIV_RaiseWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (device && window->has(KIV_WINDOW_SHOWN)) callDriver(device, &KIV_VideoDevice::RaiseWindow, window);
}

void KIV_MaximizeWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (device && !window->has(KIV_WINDOW_MAXIMIZED)) callDriver(device, &KIV_VideoDevice::MaximizeWindow, window);
}

void KIV_MinimizeWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  // The slot is tested before anything changes, so a fullscreen window does not lose its display
  // to a driver that cannot minimize it.
  if (!device || !device->MinimizeWindow || window->has(KIV_WINDOW_MINIMIZED)) return;
  const KnownWindow known(*window);
  KIV_UpdateFullscreenState(window, false);
  if (known.isLive()) device->MinimizeWindow(device, window);  // Leaving the display posts a resize.
}

void KIV_RestoreWindow(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  // Either flag is enough; a window that is neither maximized nor minimized has nothing to
  // restore.
  if (!device || !(window->flags & (KIV_WINDOW_MAXIMIZED | KIV_WINDOW_MINIMIZED))) return;
  callDriver(device, &KIV_VideoDevice::RestoreWindow, window);
}

void KIV_SetWindowBordered(KIV_Window* window, KIV_Bool bordered) {
  switchStyle(window, KIV_WINDOW_BORDERLESS, !bordered, &KIV_VideoDevice::SetWindowBordered, bordered);
}

void KIV_SetWindowResizable(KIV_Window* window, KIV_Bool resizable) {
  switchStyle(window, KIV_WINDOW_RESIZABLE, resizable, &KIV_VideoDevice::SetWindowResizable, resizable);
}

void KIV_SetWindowAlwaysOnTop(KIV_Window* window, KIV_Bool on_top) {
  switchStyle(window, KIV_WINDOW_ALWAYS_ON_TOP, on_top, &KIV_VideoDevice::SetWindowAlwaysOnTop, on_top);
}

int KIV_SetWindowModalFor(KIV_Window* window, KIV_Window* parent) {
  // The parent is checked first, then askDriver checks the window and the slot.
  return validate(parent) ? askDriver(&KIV_VideoDevice::SetWindowModalFor, window, parent) : -1;
}

int KIV_SetWindowInputFocus(KIV_Window* window) { return askDriver(&KIV_VideoDevice::SetWindowInputFocus, window); }

int KIV_FlashWindow(KIV_Window* window, int operation) {
  return askDriver(&KIV_VideoDevice::FlashWindow, window, operation);
}
