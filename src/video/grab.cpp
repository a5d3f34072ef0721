/*
 * Decides which single window holds the mouse or keyboard grab and tells the driver. The setters
 * change only a window's flags; KIV_UpdateWindowGrabState works out from the flags, the input
 * focus and relative mouse mode what is in force, and records the holder on the device. A window
 * can therefore carry a grab flag without holding the grab, and the getters ask for both.
 */
#include "KIV_hints.h"
#include "events/mouse.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

constexpr KIV_WindowFlags kGrabFlags = KIV_WINDOW_MOUSE_GRABBED | KIV_WINDOW_KEYBOARD_GRABBED;

void tellDriver(KIV_VideoDevice* device, KIV_Window* window, bool mouse, bool keyboard) {
  callDriver(device, &KIV_VideoDevice::SetWindowMouseGrab, window, mouse);
  callDriver(device, &KIV_VideoDevice::SetWindowKeyboardGrab, window, keyboard);
}

void setGrab(KIV_Window* window, KIV_WindowFlags flag, bool grabbed) {
  // A flag already in the wanted state ends here, so repeated calls do not reach the driver.
  if (!validate(window) || window->has(flag) == grabbed) return;
  window->setFlags(flag, grabbed);
  KIV_UpdateWindowGrabState(window);
}

bool holdsAnyOf(const KIV_Window* window, KIV_WindowFlags grabs) {
  const KIV_VideoDevice* device = validate(window);
  return device && device->grabbed_window == window && (window->flags & grabs);
}

}  // namespace

// Uses the window unchecked, so it must be a live one. The result depends on focus and relative
// mode, so it has to run again when either changes.
void KIV_UpdateWindowGrabState(KIV_Window* window) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device) return;
  const bool focused = window->has(KIV_WINDOW_INPUT_FOCUS);
  // Relative mode grabs the mouse without any flag: a focused window with neither flag set then
  // becomes the holder, with only its mouse grabbed.
  const bool mouse = focused && (window->has(KIV_WINDOW_MOUSE_GRABBED) || KIV_GetMouseRecord()->relative_mode);
  const bool keyboard = focused && window->has(KIV_WINDOW_KEYBOARD_GRABBED);

  KIV_Window* holder = device->grabbed_window;
  if (mouse || keyboard) {
    if (holder && holder != window) {
      // The former holder loses its flags as well, so regaining focus does not give it the grab
      // back.
      holder->setFlags(kGrabFlags, false);
      tellDriver(device, holder, false, false);
    }
    device->grabbed_window = window;
  } else if (holder == window) {
    // Only the holder clears the record; a window without a grab must not end another's.
    device->grabbed_window = nullptr;
  }
  tellDriver(device, window, mouse, keyboard);
}

void KIV_SetWindowGrab(KIV_Window* window, KIV_Bool grabbed) {
  KIV_SetWindowMouseGrab(window, grabbed);
  // With the hint off the keyboard grab is left as it is, in both directions.
  if (KIV_GetHintBoolean("KIV_GRAB_KEYBOARD", false)) KIV_SetWindowKeyboardGrab(window, grabbed);
}

void KIV_SetWindowMouseGrab(KIV_Window* window, KIV_Bool grabbed) {
  setGrab(window, KIV_WINDOW_MOUSE_GRABBED, grabbed);
}

void KIV_SetWindowKeyboardGrab(KIV_Window* window, KIV_Bool grabbed) {
  setGrab(window, KIV_WINDOW_KEYBOARD_GRABBED, grabbed);
}

KIV_Bool KIV_GetWindowGrab(KIV_Window* window) { return holdsAnyOf(window, kGrabFlags); }

KIV_Bool KIV_GetWindowMouseGrab(KIV_Window* window) { return holdsAnyOf(window, KIV_WINDOW_MOUSE_GRABBED); }

KIV_Bool KIV_GetWindowKeyboardGrab(KIV_Window* window) { return holdsAnyOf(window, KIV_WINDOW_KEYBOARD_GRABBED); }

KIV_Window* KIV_GetGrabbedWindow() {
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  // Loaded once, so the pointer that is tested is the one returned.
  KIV_Window* window = device ? device->grabbed_window.load() : nullptr;
  // A holder through relative mode alone has no flag and is reported as null.
  return window && (window->flags & kGrabFlags) ? window : nullptr;
}

int KIV_SetWindowMouseRect(KIV_Window* window, const KIV_Rect* rect) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  // Null stores an empty rectangle, which the getter reports as null again.
  window->mouse_rect = rect ? *rect : KIV_Rect{};
  callDriver(device, &KIV_VideoDevice::SetWindowMouseRect, window);
  return 0;
}

const KIV_Rect* KIV_GetWindowMouseRect(KIV_Window* window) {
  return validate(window) && window->mouse_rect.w > 0 && window->mouse_rect.h > 0 ? &window->mouse_rect : nullptr;
}
