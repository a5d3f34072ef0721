// What drivers report becomes state and events here. In the background only what brings an input to rest gets through,
// so that nothing stays pressed.
#include <algorithm>
#include <cstdlib>

#include "events/queue.h"
#include "joystick/core.h"
#include "joystick/identity.h"
#include "sensor/reading.h"

using namespace kiv::joystick;

namespace {

// Checks what drivers report, stores it in the joystick and posts the matching events. Axes,
// buttons, hats and touchpads share one path: take the Lock, refuse a joystick that is not live or
// an index out of range, ignore what changes nothing, apply the background rule, then store and
// post. KIV_ReleaseJoystickInputs sends rest values down that same path, so they pass the
// background rule and become ordinary events.
constexpr int kNearCentre = 8190;
constexpr int kLeastFirstMotion = 410;  // Anything less is the jitter of a stick that nobody has touched yet.

// Some devices send an end stop before their first true reading.
bool isFirstReading(const KIV_JoystickAxisInfo& axis, int16_t value) {
  // A first value of -32768 followed by 300 counts as a false start, and 300 becomes the new
  // initial and rest value. A jump to -20000 is not near the centre, so -32768 stands, as for a
  // trigger that rests at its end.
  if (!axis.has_initial_value) return true;
  return !axis.has_second_value && std::abs(axis.initial_value) >= KIV_JOYSTICK_AXIS_MAX &&
         std::abs(value) <= kNearCentre;
}

// With rest 0 and a stored 20000, 15000 moves toward rest, but 25000 does not, nor does -5000,
// which overshoots to the other side.
bool movesTowardRest(const KIV_JoystickAxisInfo& axis, int16_t value) {
  if (value == axis.rest_value) return true;
  return value > axis.rest_value ? value < axis.value : value > axis.value;
}

KIV_EventType touchEventType(uint8_t old_state, uint8_t state) {
  if (state == old_state) return KIV_CONTROLLERTOUCHPADMOTION;
  return state ? KIV_CONTROLLERTOUCHPADDOWN : KIV_CONTROLLERTOUCHPADUP;
}

float clampToUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void KIV_AddJoystickTouchpad(KIV_Joystick* joystick, int finger_count) {
  auto fingers = kiv::allocateZeroed<KIV_JoystickTouchpadFingerInfo>(finger_count);
  // Without memory for the fingers the touchpad is still added, with a count of 0, so that the
  // touchpads after it keep their indexes.
  static_cast<void>(joystick->touchpads.push({fingers ? finger_count : 0, std::move(fingers)}));
}

void KIV_AddJoystickSensor(KIV_Joystick* joystick, KIV_SensorType type, float rate) {
  static_cast<void>(joystick->sensors.push({.type = type, .rate = rate}));
}

int KIV_PostJoystickAxis(KIV_Joystick* joystick, uint8_t axis, int16_t value) {
  const Lock lock;
  if (!isLive(joystick) || axis >= joystick->axis_count) return 0;
  KIV_JoystickAxisInfo& info = joystick->axes[axis];
  if (isFirstReading(info, value)) {
    // The first reading also defines the rest position. It usually ends as silent below, its
    // distance from itself being 0; only virtual joysticks post it at once.
    info.initial_value = info.value = info.rest_value = value;
    info.has_initial_value = true;
  } else if (value == info.value && !info.sending_initial_value) {
    return 0;
  } else {
    info.has_second_value = true;
  }

  // An axis is silent until it really moves; its first event then tells where it started.
  if (!info.sent_initial_value) {
    // With an initial value of 100, a reading of 300 is 200 away and stays silent without being
    // stored; 600 is 500 away, so events for 100 and then 600 follow.
    if (std::abs(value - info.value) < kLeastFirstMotion && !KIV_IsJoystickVirtualGUID(joystick->guid)) return 0;
    // Both flags must be set before the nested call: the first keeps it from coming here again,
    // the second takes it past the repeat test.
    info.sent_initial_value = info.sending_initial_value = true;
    KIV_PostJoystickAxis(joystick, axis, info.initial_value);
    info.sending_initial_value = false;
  }

  // The initial value was stored as the rest value too, so it would pass as a move toward rest and
  // needs its own test. A dropped value is not stored, so it can still be posted later.
  if (KIV_ShouldDropJoystickInput() && (info.sending_initial_value || !movesTowardRest(info, value))) return 0;
  info.value = value;
  return post(
      KIV_JoyAxisEvent{.type = KIV_JOYAXISMOTION, .which = joystick->instance_id, .axis = axis, .value = value});
}

int KIV_PostJoystickButton(KIV_Joystick* joystick, uint8_t button, uint8_t state) {
  const Lock lock;
  if (!isLive(joystick) || button >= joystick->button_count) return 0;
  if (state > KIV_PRESSED || state == joystick->buttons[button]) return 0;
  // Releases still get through in the background.
  if (state == KIV_PRESSED && KIV_ShouldDropJoystickInput()) return 0;
  joystick->buttons[button] = state;
  const KIV_EventType type = state == KIV_PRESSED ? KIV_JOYBUTTONDOWN : KIV_JOYBUTTONUP;
  return post(KIV_JoyButtonEvent{.type = type, .which = joystick->instance_id, .button = button, .state = state});
}

int KIV_PostJoystickHat(KIV_Joystick* joystick, uint8_t hat, uint8_t value) {
  const Lock lock;
  if (!isLive(joystick) || hat >= joystick->hat_count || value == joystick->hats[hat]) return 0;
  // Only the centre passes in the background; going from a diagonal to a straight direction is
  // dropped.
  if (value != KIV_HAT_CENTERED && KIV_ShouldDropJoystickInput()) return 0;
  joystick->hats[hat] = value;
  return post(KIV_JoyHatEvent{.type = KIV_JOYHATMOTION, .which = joystick->instance_id, .hat = hat, .value = value});
}

int KIV_PostJoystickTouchpad(KIV_Joystick* joystick, int touchpad, int finger, uint8_t state, float x, float y,
                             float pressure) {
  const Lock lock;
  if (!isLive(joystick) || !joystick->touchpads.hasIndex(touchpad)) return 0;
  const KIV_JoystickTouchpadInfo& pad = joystick->touchpads[touchpad];
  if (finger < 0 || finger >= pad.finger_count) return 0;
  KIV_JoystickTouchpadFingerInfo& stored = pad.fingers[finger];

  KIV_JoystickTouchpadFingerInfo next = {state, clampToUnit(x), clampToUnit(y), clampToUnit(pressure)};
  // A finger stored at (0.4, 0.6) and lifted with zeros keeps that position, with pressure 0.
  if (!state && x == 0 && y == 0) next = {state, stored.x, stored.y, 0};  // Lifted, and the device does not say where.
  // A finger that was up and stays up posts nothing, even if its coordinates differ.
  if (next == stored || (!state && !stored.state)) return 0;
  if (state && KIV_ShouldDropJoystickInput()) return 0;

  // Has to come before the assignment, since `stored` refers to the state that is about to be
  // overwritten.
  const KIV_EventType type = touchEventType(stored.state, state);
  stored = next;
  return post(KIV_ControllerTouchpadEvent{.type = type,
                                          .which = joystick->instance_id,
                                          .touchpad = touchpad,
                                          .finger = finger,
                                          .x = next.x,
                                          .y = next.y,
                                          .pressure = next.pressure});
}

int KIV_PostJoystickSensor(KIV_Joystick* joystick, KIV_SensorType type, uint64_t timestamp_us, const float* values,
                           int count) {
  const Lock lock;
  // No reading counts as rest here, so the background drops them all. Equal readings in a row are
  // posted, unlike with buttons or axes.
  if (!isLive(joystick) || KIV_ShouldDropJoystickInput()) return 0;
  KIV_JoystickSensorInfo* sensor = joystick->findSensor(type);
  if (!sensor || !sensor->enabled) return 0;
  kiv::sensor::storeReading(sensor->data, values, count);
  sensor->timestamp_us = timestamp_us;

  KIV_ControllerSensorEvent event = {
      .type = KIV_CONTROLLERSENSORUPDATE, .which = joystick->instance_id, .sensor = type, .timestamp_us = timestamp_us};
  kiv::sensor::storeReading(event.data, values, count);
  return post(event);
}

// Not subject to the background rule. A level reported before the joystick is live is stored
// without an event.
void KIV_PostJoystickBattery(KIV_Joystick* joystick, KIV_JoystickPowerLevel level) {
  const Lock lock;
  if (!joystick || level == joystick->power_level) return;
  // A level that the driver's Open reports is posted once the joystick is open.
  if (isLive(joystick)) {
    post(KIV_JoyBatteryEvent{.type = KIV_JOYBATTERYUPDATED, .which = joystick->instance_id, .level = level});
  }
  joystick->power_level = level;
}

// Holding the lock throughout makes the nested Locks mere extra levels, so the events gather in
// the outbox until the whole joystick is at rest.
void KIV_ReleaseJoystickInputs(KIV_Joystick* joystick) {
  const Lock lock;
  for (int axis = 0; axis < std::min(joystick->axis_count, kMaxReportedInputs); ++axis) {
    const KIV_JoystickAxisInfo& info = joystick->axes[axis];
    // Goes to the rest value, not to 0, since a trigger may rest at -32768. An axis that was never
    // read is skipped, or this value would become its first reading.
    if (info.has_initial_value) KIV_PostJoystickAxis(joystick, axis, info.rest_value);
  }
  for (int button = 0; button < std::min(joystick->button_count, kMaxReportedInputs); ++button) {
    KIV_PostJoystickButton(joystick, button, KIV_RELEASED);
  }
  for (int hat = 0; hat < std::min(joystick->hat_count, kMaxReportedInputs); ++hat) {
    KIV_PostJoystickHat(joystick, hat, KIV_HAT_CENTERED);
  }
  for (int touchpad = 0; touchpad < joystick->touchpads.count(); ++touchpad) {
    for (int finger = 0; finger < joystick->touchpads[touchpad].finger_count; ++finger) {
      KIV_PostJoystickTouchpad(joystick, touchpad, finger, KIV_RELEASED, 0, 0, 0);
    }
  }
}
