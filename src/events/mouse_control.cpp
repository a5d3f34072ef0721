// What the application can do to the pointer: capture it, warp it, and put it into relative mode.
#include <algorithm>
#include <utility>

#include "KIV_hints.h"
#include "base/support/failure.h"
#include "events/mouse_state.h"
#include "events/video_calls.h"

using namespace kiv::events;

namespace {

bool wantsCapture() {
  if (KIV_MessageBoxCount() > 0 || mouse_record.relative_mode) return false;
  const LockedPointer pointer;
  // Buttons pressed by touch do not count as a drag. The application's own wish in capture_desired
  // holds without any button.
  const auto drags = [](const ButtonSource& source) { return source.mouse_id != KIV_TOUCH_MOUSEID && source.buttons; };
  return pointer->capture_desired || (mouse_settings.auto_capture && std::ranges::any_of(pointer->sources, drags));
}

// Returns the window that had it.
KIV_Window* handCaptureTo(KIV_Window* window) {
  // Both the record and the window flags change under the lock, but the driver is not told; that
  // is left to KIV_UpdateMouseCapture.
  const LockedPointer pointer;
  KIV_Window* previous = std::exchange(pointer->capture_window, window);
  if (previous == window) return previous;
  if (previous) previous->setFlags(KIV_WINDOW_MOUSE_CAPTURE, false);
  if (window) window->setFlags(KIV_WINDOW_MOUSE_CAPTURE, true);
  return previous;
}

void storeRelativeMode(bool on) {
  const LockedPointer pointer;
  mouse_record.relative_mode = on;
  // Fractions of a step left over from the previous mode must not leak into the new one.
  pointer->scaled_x = pointer->scaled_y = {};
}

int enterRelativeMode(KIV_Window* focus) {
  const bool prefers_warp = mouse_record.WarpMouse && KIV_GetHintBoolean("KIV_MOUSE_RELATIVE_MODE_WARP", KIV_FALSE);
  // The driver's mode comes first unless the hint asks for warping, and a refusal also falls back
  // to warping. Without a warp hook the call fails before any state is stored.
  if (prefers_warp || !mouse_record.SetRelativeMouseMode || mouse_record.SetRelativeMouseMode(KIV_TRUE) < 0) {
    if (!mouse_record.WarpMouse) return kiv::fail("No relative mode implementation available");
    mouse_record.relative_mode_warp = true;
  }
  storeRelativeMode(true);
  KIV_SetCursor(nullptr);
  if (!focus) return 0;

  KIV_SetMouseFocusWindow(focus);
  if (mouse_record.relative_mode_warp) {
    const KIV_Point centre = centreOf(*focus);
    // Relative mode is on by now, so without the last argument this warp could be recorded
    // silently and the driver would not move the pointer.
    KIV_WarpMouseCore(focus, centre.x, centre.y, true);
  }
  KIV_UpdateWindowGrabState(focus);
  KIV_UpdateMouseCapture(false);
  return 0;
}

void leaveRelativeMode(KIV_Window* focus) {
  const bool was_emulated = mouse_record.relative_mode_warp.exchange(false);
  if (!was_emulated && mouse_record.SetRelativeMouseMode) mouse_record.SetRelativeMouseMode(KIV_FALSE);
  // Must precede the warp below, which reaches the driver's hook only once relative mode is off.
  storeRelativeMode(false);
  if (focus) {
    KIV_UpdateWindowGrabState(focus);
    const KIV_Point position = LockedPointer()->position;
    KIV_WarpMouseCore(focus, position.x, position.y, true);
    KIV_UpdateMouseCapture(false);
  }
  KIV_SetCursor(nullptr);
}

}  // namespace

int KIV_UpdateMouseCapture(bool force_release) {
  if (!mouse_record.CaptureMouse) return 0;
  KIV_Window* wanted = !force_release && wantsCapture() ? KIV_GetKeyboardFocus() : nullptr;
  KIV_Window* previous = handCaptureTo(wanted);
  if (previous == wanted || mouse_record.CaptureMouse(wanted) >= 0) return 0;
  // The driver refused, so record and flags go back to the window that had the capture.
  handCaptureTo(previous);
  return -1;
}

int KIV_CaptureMouse(KIV_Bool enabled) {
  if (!mouse_record.CaptureMouse) return kiv::unsupported();
  if (enabled && !KIV_GetKeyboardFocus()) return kiv::fail("No window has focus");
  LockedPointer()->capture_desired = enabled;
  return KIV_UpdateMouseCapture(false);
}

int KIV_SetRelativeMouseMode(KIV_Bool enabled) {
  if ((enabled != KIV_FALSE) == mouse_record.relative_mode) return 0;
  KIV_Window* focus = KIV_GetKeyboardFocus();
  if (!enabled) {
    leaveRelativeMode(focus);
  } else if (enterRelativeMode(focus) < 0) {
    return -1;
  }
  // Motion still queued was worked out in the mode just left.
  KIV_FlushEvent(KIV_MOUSEMOTION);
  return 0;
}

KIV_Bool KIV_GetRelativeMouseMode() { return mouse_record.relative_mode; }

void KIV_WarpMouseCore(KIV_Window* window, int x, int y, bool ignore_relative_mode) {
  if (!window) window = KIV_GetMouseFocus();
  if (!window || window->has(KIV_WINDOW_MINIMIZED)) return;

  const bool relative = mouse_record.relative_mode;
  const bool silent = relative && !ignore_relative_mode && !mouse_settings.report_relative_warps;
  {
    const LockedPointer pointer;
    pointer->reported = {x, y};
    // Without a known position the next absolute report brings no step, so a warp does not look
    // like travel: from (10, 10) to (200, 100) the next event shows the new place with a motion of
    // (0, 0). A silent warp moves the position at once and posts nothing.
    pointer->has_position = silent;
    if (silent) pointer->position = {x, y};
  }
  if (silent) return;

  // In the driver's own relative mode the hook is passed over and the warp is posted as a motion.
  if (mouse_record.WarpMouse && (!relative || mouse_record.relative_mode_warp)) {
    mouse_record.WarpMouse(window, x, y);
  } else {
    KIV_PostMouseMotionCore(window, kWarpMouseId, false, {x, y});
  }
}

void KIV_WarpMouseInWindow(KIV_Window* window, int x, int y) {
  if (window && !kiv::video::isLiveWindow(window)) {
    kiv::fail("Invalid window");
    return;
  }
  KIV_WarpMouseCore(window, x, y, false);
}

int KIV_WarpMouseGlobal(int x, int y) {
  return mouse_record.WarpMouseGlobal ? mouse_record.WarpMouseGlobal(x, y) : kiv::unsupported();
}
