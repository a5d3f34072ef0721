/*
 * Reads the mouse hints into mouse_settings, starts and stops the mouse, moves its focus from
 * window to window and answers queries about position and buttons. Rows of kHints pair a hint with
 * the function that parses its text, and are followed from KIV_MouseStartup to KIV_MouseShutdown.
 * The state lies in two further places: mouse_record has the driver's hooks and the relative mode,
 * and a Pointer behind LockedPointer has position, buttons and focus.
 */
#include "events/mouse.h"

#include <cstdlib>
#include <utility>

#include "base/hints.h"
#include "base/support/out_parameter.h"
#include "base/support/saturate.h"
#include "events/hint_table.h"
#include "events/mouse_state.h"
#include "events/senders.h"
#include "events/touch.h"

using namespace kiv::events;

namespace {

bool isSet(const char* value) { return value && *value; }

template <std::atomic<bool> MouseSettings::*kSetting, bool kDefault>
void flag(const char* value) {
  mouse_settings.*kSetting = KIV_HintValueToBool(value, kDefault);
}

template <std::atomic<int> MouseSettings::*kSetting, int kDefault>
void number(const char* value) {
  // Null or empty text gives the default, and text without a number gives 0. The result of strtol
  // is clamped, as long can be wider than int.
  mouse_settings.*kSetting = isSet(value) ? kiv::saturate<int>(std::strtol(value, nullptr, 10)) : kDefault;
}

float speedFrom(const char* value) { return isSet(value) ? std::strtof(value, nullptr) : 1; }

void setNormalSpeed(const char* value) { mouse_settings.normal_speed = speedFrom(value); }

void setRelativeSpeed(const char* value) {
  mouse_settings.relative_speed = speedFrom(value);
  // Kept apart from the speed, since a hint of 1 must differ from no hint: the former overrides
  // the system's speed curve.
  mouse_settings.has_relative_speed = isSet(value);
}

void setMouseMakesTouch(const char* value) {
  flag<&MouseSettings::mouse_makes_touch, true>(value);
  if (mouse_settings.mouse_makes_touch) KIV_AddTouchDevice(KIV_MOUSE_TOUCHID, KIV_TOUCHDEVICE_DIRECT, "mouse_input");
}

void setAutoCapture(const char* value) {
  const bool on = KIV_HintValueToBool(value, true);
  if (mouse_settings.auto_capture.exchange(on) != on) KIV_UpdateMouseCapture(false);
}

constexpr HintRow kHints[] = {
    {"KIV_MOUSE_DOUBLE_CLICK_TIME", number<&MouseSettings::double_click_ms, 500>},
    {"KIV_MOUSE_DOUBLE_CLICK_RADIUS", number<&MouseSettings::double_click_radius, 32>},
    {"KIV_MOUSE_NORMAL_SPEED_SCALE", setNormalSpeed},
    {"KIV_MOUSE_RELATIVE_SPEED_SCALE", setRelativeSpeed},
    {"KIV_MOUSE_RELATIVE_SYSTEM_SCALE", flag<&MouseSettings::use_system_scale, false>},
    {"KIV_TOUCH_MOUSE_EVENTS", flag<&MouseSettings::touch_makes_mouse, true>},
    {"KIV_MOUSE_TOUCH_EVENTS", setMouseMakesTouch},
    {"KIV_MOUSE_AUTO_CAPTURE", setAutoCapture},
    {"KIV_MOUSE_RELATIVE_WARP_MOTION", flag<&MouseSettings::report_relative_warps, false>},
    {"KIV_MOUSE_RELATIVE_CURSOR_VISIBLE", flag<&MouseSettings::relative_cursor_visible, false>},
};

void store(KIV_Point point, int* x, int* y) {
  kiv::storeIfWanted(x, point.x);
  kiv::storeIfWanted(y, point.y);
}

}  // namespace

int KIV_MouseStartup() {
  static_cast<KIV_MouseHooks&>(mouse_record) = {};
  mouse_record.relative_mode = false;
  mouse_record.relative_mode_warp = false;
  *LockedPointer() = Pointer();
  startCursors();
  follow(kHints);
  return 0;
}

// The hooks and the focus stay: windows are destroyed after this, and give up the focus only then.
void KIV_MouseShutdown() {
  // Without the hook KIV_CaptureMouse would report a failure. The forced update is needed because
  // a held button may still ask for the capture.
  if (mouse_record.CaptureMouse) {
    KIV_CaptureMouse(KIV_FALSE);
    KIV_UpdateMouseCapture(true);
  }
  KIV_SetRelativeMouseMode(KIV_FALSE);
  stopCursors();
  unfollow(kHints);

  const LockedPointer pointer;
  pointer->sources.reset();
  pointer->clicks = {};
  mouse_record.system_scale.reset();
}

KIV_MouseRecord* KIV_GetMouseRecord() { return &mouse_record; }

void KIV_SetMouseFocusWindow(KIV_Window* window) {
  KIV_Window* previous = KIV_GetMouseFocus();
  if (previous == window) return;
  // Taken before KIV_WINDOWEVENT_LEAVE goes out and checked after it, as the window may be
  // destroyed in between.
  Focus next = Focus::on(window);
  KIV_PostWindowEvent(previous, KIV_WINDOWEVENT_LEAVE, 0, 0);
  if (!next.isLive()) next = {};
  {
    const LockedPointer pointer;
    pointer->focus = next;
    // Makes the next absolute report set the position without a step: entering at (300, 200) gives
    // a motion of (0, 0), not the way from the old window.
    pointer->has_position = false;
  }
  KIV_PostWindowEvent(next.window, KIV_WINDOWEVENT_ENTER, 0, 0);
  KIV_SetCursor(nullptr);
}

KIV_Window* KIV_GetMouseFocus() { return LockedPointer()->focus.window; }

uint32_t KIV_GetMouseState(int* x, int* y) {
  const LockedPointer pointer;
  store(pointer->position, x, y);
  return pointer->buttons();
}

uint32_t KIV_GetRelativeMouseState(int* x, int* y) {
  const LockedPointer pointer;
  // Reading empties the sum, so a second call without motion in between gives (0, 0).
  store(std::exchange(pointer->travelled, {}), x, y);
  return pointer->buttons();
}

uint32_t KIV_GetGlobalMouseState(int* x, int* y) {
  if (!mouse_record.GetGlobalMouseState) return KIV_GetMouseState(x, y);
  // The hook gets real storage here, so callers may pass null for x or y.
  KIV_Point position = {};
  const uint32_t buttons = mouse_record.GetGlobalMouseState(&position.x, &position.y);
  store(position, x, y);
  return buttons;
}
