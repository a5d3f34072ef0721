// From the platform's motion and wheel reports to events.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "KIV_log.h"
#include "base/support/saturate.h"
#include "events/mouse_state.h"
#include "events/queue.h"
#include "events/touch.h"

namespace kiv::events {
namespace {

// Summed in 64 bits and clamped, so a position at INT_MAX stays there instead of overflowing.
KIV_Point operator+(KIV_Point a, KIV_Point b) {
  return {saturate<int>(int64_t{a.x} + b.x), saturate<int>(int64_t{a.y} + b.y)};
}
KIV_Point operator-(KIV_Point a, KIV_Point b) {
  return {saturate<int>(int64_t{a.x} - b.x), saturate<int>(int64_t{a.y} - b.y)};
}
bool operator==(KIV_Point a, KIV_Point b) { return a.x == b.x && a.y == b.y; }

// `curve` holds pairs of speed and factor, by rising speed.
float factorAt(std::span<const float> curve, float speed) {
  // For the curve 0:1, 10:2, 20:4 a speed of 15 lies in the second stretch and gives 2 + 5 / 10 *
  // 2 = 3; 25 is past the end and gets the last factor, 4. The division is reached only between
  // two differing speeds, so it cannot be by zero. The curve must not be empty.
  for (size_t i = 0; i + 3 < curve.size(); i += 2) {
    if (speed >= curve[i + 2]) continue;
    if (speed <= curve[i]) return curve[i + 1];
    return curve[i + 1] + (speed - curve[i]) / (curve[i + 2] - curve[i]) * (curve[i + 3] - curve[i + 1]);
  }
  return curve.back();
}

float systemFactor(KIV_Point motion) {
  const std::span<const float> curve = mouse_record.system_scale;
  if (curve.size() < 2) return curve.empty() ? 1 : curve[0];
  const auto x = static_cast<float>(motion.x);
  const auto y = static_cast<float>(motion.y);
  const float speed = std::sqrt(x * x + y * y);
  const float factor = factorAt(curve, speed);
  KIV_Log("speed = %.2f, scale = %.2f\n", speed, factor);
  return factor;
}

float speedFactor(KIV_Point motion) {
  if (!mouse_record.relative_mode) return mouse_settings.normal_speed;
  if (mouse_settings.has_relative_speed) return mouse_settings.relative_speed;
  return mouse_settings.use_system_scale ? systemFactor(motion) : 1;
}

// At a factor of 0.5, four reports of 1 give 0, 1, 0, 1, as the counter keeps the halves. A factor
// of 1 needs no rounding and leaves the counter untouched.
int KIV_ScaleMouseMotion(int value, StepCounter& steps, float factor) {
  if (factor == 1 || value == 0) return value;
  const auto amount = static_cast<float>(value);
  return steps.advance(factor * amount, amount);
}

KIV_Point scale(KIV_Point motion) {
  const float factor = speedFactor(motion);
  const LockedPointer pointer;
  return {KIV_ScaleMouseMotion(motion.x, pointer->scaled_x, factor),
          KIV_ScaleMouseMotion(motion.y, pointer->scaled_y, factor)};
}

KIV_Point confine(const KIV_Window* window, KIV_Point point) {
  if (!window || window->has(KIV_WINDOW_MOUSE_CAPTURE)) return point;
  const KIV_Point size = window->input_size.load();
  // At least 1 by 1, or the upper bounds for clamp would fall below the lower ones in a window
  // without size.
  const KIV_Rect whole = {0, 0, std::max(size.x, 1), std::max(size.y, 1)};
  KIV_Rect area;
  if (!KIV_IntersectRect(&window->mouse_rect, &whole, &area)) area = whole;
  return {std::clamp(point.x, area.x, area.x + area.w - 1), std::clamp(point.y, area.y, area.y + area.h - 1)};
}

// Keeps the pointer at the centre in emulated relative mode. False for the echo of such a warp, which is no motion.
bool recentre(KIV_Window& window, uint32_t mouse_id, KIV_Point point) {
  const KIV_Point centre = centreOf(window);
  if (point == centre) {
    // Steps are measured from the centre: with it at (320, 240), a report of (325, 240) is a step
    // of 5 and causes a warp; its echo resets the reference, and a following (322, 240) is a step
    // of 2, not -3.
    LockedPointer()->reported = centre;
    return mouse_settings.report_relative_warps;
  }
  if (!window.has(KIV_WINDOW_INPUT_FOCUS)) return true;
  if (mouse_record.WarpMouse) {
    mouse_record.WarpMouse(&window, centre.x, centre.y);
  } else {
    // Leads back into this function with the centre itself, which the test above catches, so it
    // goes no deeper.
    KIV_PostMouseMotionCore(&window, mouse_id, false, centre);
  }
  return true;
}

// Moves the pointer. There is no event when it stays where it was.
std::optional<KIV_MouseMotionEvent> advance(const KIV_Window* window, uint32_t mouse_id, bool relative,
                                            KIV_Point report) {
  const LockedPointer pointer;
  const KIV_Point target = relative ? pointer->reported + report : report;
  // Without a known position an absolute report has nothing to be measured from. It sets the
  // position and gives an event with no step; later a step of zero gives no event.
  KIV_Point step = relative ? report : pointer->has_position ? report - pointer->reported : KIV_Point{};
  if (!pointer->has_position) {
    pointer->position = target;
    pointer->has_position = true;
  } else if (step == KIV_Point{}) {
    return std::nullopt;
  }

  // A finger that comes down somewhere else has not travelled there.
  const uint32_t buttons = pointer->buttons();
  if (mouse_id == KIV_TOUCH_MOUSEID && buttons == 0) step = {};

  const KIV_Point position = confine(window, mouse_record.relative_mode ? pointer->position + step : target);
  pointer->position = position;
  pointer->travelled = pointer->travelled + step;
  // After an absolute report the raw target is kept, not the confined place. In a window 640 wide,
  // 700 is shown as 639, and a following 705 still gives a step of 5.
  pointer->reported = relative ? position : target;
  return KIV_MouseMotionEvent{KIV_MOUSEMOTION, 0,     pointer->focus.id, mouse_id, buttons, position.x, position.y,
                              step.x,          step.y};
}

KIV_MouseWheelEvent turnWheel(uint32_t mouse_id, float x, float y, uint32_t direction) {
  const LockedPointer pointer;
  // Whole notches are counted from fractions: three turns of 0.4 give 0, 0 and 1, while the
  // precise fields keep 0.4.
  return {.type = KIV_MOUSEWHEEL,
          .windowid = pointer->focus.id,
          .which = mouse_id,
          .x = pointer->wheel_x.advance(x, x),
          .y = pointer->wheel_y.advance(y, y),
          .direction = direction,
          .preciseX = x,
          .preciseY = y,
          .mouseX = pointer->position.x,
          .mouseY = pointer->position.y};
}

}  // namespace

int StepCounter::advance(float amount, float direction) {
  // A turn back drops the fraction saved for the other direction: with 0.6 left over, -0.5 gives
  // -0.5 and not 0.1, so the reversal is not delayed.
  const bool reversed = (direction > 0 && remainder_ < 0) || (direction < 0 && remainder_ > 0);
  const float total = reversed ? amount : amount + remainder_;
  const float whole = std::trunc(total);
  // An infinite or NaN total would otherwise stay in the remainder and spoil later calls.
  remainder_ = std::isfinite(total) ? total - whole : 0;
  return saturate<int>(whole);
}

KIV_FPoint normalize(const KIV_Window& window, KIV_Point pixel) {
  const KIV_Point size = window.input_size.load();
  return {static_cast<float>(pixel.x) / static_cast<float>(std::max(size.x, 1)),
          static_cast<float>(pixel.y) / static_cast<float>(std::max(size.y, 1))};
}

bool KIV_PostMouseMotionCore(KIV_Window* window, uint32_t mouse_id, bool relative, KIV_Point point) {
  if (mouse_id == KIV_TOUCH_MOUSEID) {
    if (!mouse_settings.touch_makes_mouse) return false;
  } else if (window) {
    if (mouse_settings.mouse_makes_touch && !relative && LockedPointer()->is_touching) {
      const KIV_FPoint place = normalize(*window, point);
      KIV_PostTouchMotion(KIV_MOUSE_TOUCHID, kMouseFingerId, window, place.x, place.y, 1);
    }
    if (mouse_record.relative_mode_warp && !recentre(*window, mouse_id, point)) return false;
  }

  const auto motion = advance(window, mouse_id, relative, relative ? scale(point) : point);
  if (!motion) return false;
  moveCursor();
  return post(*motion);
}

bool KIV_UpdateMouseFocus(KIV_Window& window, KIV_Point point, bool send_motion) {
  const KIV_Point size = window.input_size.load();
  // A window with the capture counts as entered wherever the pointer is, so a drag past its edge
  // keeps the focus.
  const bool inside =
      window.has(KIV_WINDOW_MOUSE_CAPTURE) || (point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y);
  if (inside == (KIV_GetMouseFocus() == &window)) return inside;

  // Either way the motion belongs to the window: it follows the entering and precedes the leaving.
  if (inside) KIV_SetMouseFocusWindow(&window);
  if (send_motion) KIV_PostMouseMotionCore(&window, kWarpMouseId, false, point);
  if (!inside) KIV_SetMouseFocusWindow(nullptr);
  return inside;
}

}  // namespace kiv::events

using namespace kiv::events;

bool KIV_PostMouseMotion(KIV_Window* window, uint32_t mouse_id, bool relative, int x, int y) {
  // When a mouse leaves the window, KIV_UpdateMouseFocus has already posted its last motion there,
  // so nothing follows. Relative reports have no place in the window and skip the check.
  if (window && !relative && !KIV_UpdateMouseFocus(*window, {x, y}, mouse_id != KIV_TOUCH_MOUSEID)) return false;
  return KIV_PostMouseMotionCore(window, mouse_id, relative, {x, y});
}

bool KIV_PostMouseWheel(KIV_Window* window, uint32_t mouse_id, float x, float y, uint32_t direction) {
  // A report of no turn still moves the focus to the window, but gives no event.
  if (window) KIV_SetMouseFocusWindow(window);
  if (x == 0 && y == 0) return false;
  return post(turnWheel(mouse_id, x, y, direction));
}
