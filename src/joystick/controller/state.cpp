// Reading a controller: its axes and buttons through the bindings, and its joystick's touchpads and sensors.
#include <algorithm>
#include <optional>

#include "base/support/failure.h"
#include "base/support/out_parameter.h"
#include "joystick/controller/controller.h"
#include "sensor/reading.h"

// Stops the build if a change alters the size of this public structure, on which compiled callers
// may depend.
static_assert(sizeof(KIV_GameControllerBindInfo) == 12);

using namespace kiv::controller;

namespace {

// An index in a binding need not exist on the device at hand; with this check such an input reads
// as idle instead of reaching past the arrays.
bool isBelow(int index, int count) { return index >= 0 && index < count; }

// For a binding to a button or a hat.
bool isHeld(const KIV_Joystick& joystick, const KIV_ControllerBinding& binding) {
  const auto [kind, index] = binding.input;
  if (kind == KIV_CONTROLLERBINDTYPE_BUTTON) return isBelow(index, joystick.button_count) && joystick.buttons[index];
  // One shared bit is enough, so a hat held diagonally at 0x3 satisfies both the binding with mask
  // 0x1 and the one with mask 0x2.
  return isBelow(index, joystick.hat_count) && (joystick.hats[index] & binding.hat_mask);
}

// For a binding to an axis: its value, while that is within the binding's range.
std::optional<int> boundValue(const KIV_Joystick& joystick, const KIV_ControllerBinding& binding) {
  if (!isBelow(binding.input.index, joystick.axis_count)) return std::nullopt;
  const int value = joystick.axes[binding.input.index].value;
  // The range lets two bindings share one axis, each answering for its own part, with no value
  // outside that part.
  return binding.input_range.contains(value) ? std::optional(value) : std::nullopt;
}

int axisValue(const KIV_Joystick& joystick, const KIV_ControllerBinding& binding) {
  // A button or hat has no travel, so holding it gives the end of the output range: one bound to a
  // range of 0 to 32767 reads as 32767, and as 0 when let go.
  if (binding.input.kind != KIV_CONTROLLERBINDTYPE_AXIS) return isHeld(joystick, binding) ? binding.output_range.to : 0;
  const std::optional<int> value = boundValue(joystick, binding);
  return value ? binding.scale(*value) : 0;
}

bool isPressed(const KIV_Joystick& joystick, const KIV_ControllerBinding& binding) {
  if (binding.input.kind != KIV_CONTROLLERBINDTYPE_AXIS) return isHeld(joystick, binding);
  const std::optional<int> value = boundValue(joystick, binding);
  // An axis acts as a button once the binding judges its value far enough; a value out of range or
  // a missing axis is not pressed.
  return value && binding.presses(*value);
}

KIV_GameControllerBindInfo firstInputOf(KIV_GameController* controller, Element output) {
  return withController(controller, {}, [=](KIV_GameController& open) -> KIV_GameControllerBindInfo {
    const auto* binding =
        open.bindings.find([=](const KIV_ControllerBinding& bound) { return bound.output == output; });
    // The kind is left at zero, which is how the Has functions recognise an unbound element; an
    // unusable controller gives the same empty result.
    if (!binding) return {.value = {.hat = {}}};
    return {binding->input.kind, {.hat = {binding->input.index, binding->hat_mask}}};  // The three indexes overlap.
  });
}

// Null comes with the error text already set, so callers only pass the failure on.
const KIV_JoystickTouchpadInfo* touchpadOf(const KIV_GameController& controller, int touchpad) {
  if (!controller.joystick->touchpads.hasIndex(touchpad)) return kiv::invalidParameter("touchpad");
  return &controller.joystick->touchpads[touchpad];
}

// A copy, since it outlives the lock.
std::optional<KIV_JoystickSensorInfo> sensorOf(KIV_GameController* controller, KIV_SensorType type) {
  return withController(controller, std::nullopt, [=](const KIV_GameController& open) {
    const KIV_JoystickSensorInfo* sensor = open.joystick->findSensor(type);
    return sensor ? std::optional(*sensor) : std::nullopt;
  });
}

}  // namespace

KIV_GameControllerBindInfo KIV_GameControllerGetBindForAxis(KIV_GameController* controller, KIV_ControllerAxis axis) {
  return firstInputOf(controller, axisElement(axis));
}

KIV_GameControllerBindInfo KIV_GameControllerGetBindForButton(KIV_GameController* controller,
                                                              KIV_ControllerButton button) {
  return firstInputOf(controller, buttonElement(button));
}

KIV_Bool KIV_GameControllerHasAxis(KIV_GameController* controller, KIV_ControllerAxis axis) {
  // This answers from the bindings alone, so an axis bound to an input that the device lacks still
  // counts as present.
  return KIV_GameControllerGetBindForAxis(controller, axis).bind_type != KIV_CONTROLLERBINDTYPE_NONE;
}

KIV_Bool KIV_GameControllerHasButton(KIV_GameController* controller, KIV_ControllerButton button) {
  return KIV_GameControllerGetBindForButton(controller, button).bind_type != KIV_CONTROLLERBINDTYPE_NONE;
}

int16_t KIV_GameControllerGetAxis(KIV_GameController* controller, KIV_ControllerAxis axis) {
  return withController(controller, 0, [=](const KIV_GameController& open) -> int16_t {
    for (const KIV_ControllerBinding& binding : open.bindings) {
      if (binding.output != axisElement(axis)) continue;
      // Several bindings may feed one axis. The first value other than zero wins, so an idle
      // binding listed earlier does not hide an active one; a trigger bound to both a button and
      // an axis works from either.
      if (const int value = axisValue(*open.joystick, binding); value != 0) return static_cast<int16_t>(value);
    }
    return 0;
  });
}

uint8_t KIV_GameControllerGetButton(KIV_GameController* controller, KIV_ControllerButton button) {
  return withController(controller, false, [=](const KIV_GameController& open) {
    // Any one of the bindings is enough, so letting go of one input does not release the button
    // while another is held.
    return std::ranges::any_of(open.bindings, [&](const KIV_ControllerBinding& binding) {
      return binding.output == buttonElement(button) && isPressed(*open.joystick, binding);
    });
  });
}

int KIV_GameControllerGetNumTouchpads(KIV_GameController* controller) {
  return withController(controller, 0, [](const KIV_GameController& open) { return open.joystick->touchpads.count(); });
}

int KIV_GameControllerGetNumTouchpadFingers(KIV_GameController* controller, int touchpad) {
  return withController(controller, 0, [=](const KIV_GameController& open) {
    const KIV_JoystickTouchpadInfo* pad = touchpadOf(open, touchpad);
    // A wrong touchpad index gives -1, but an unusable controller gives 0.
    return pad ? pad->finger_count : -1;
  });
}

int KIV_GameControllerGetTouchpadFinger(KIV_GameController* controller, int touchpad, int finger, uint8_t* state,
                                        float* x, float* y, float* pressure) {
  return withController(controller, -1, [=](const KIV_GameController& open) -> int {
    const KIV_JoystickTouchpadInfo* pad = touchpadOf(open, touchpad);
    if (!pad) return kiv::failed();
    // Both indexes are checked before anything is stored, so on failure the caller's variables
    // keep their old values.
    if (!isBelow(finger, pad->finger_count)) return kiv::invalidParameter("finger");
    const KIV_JoystickTouchpadFingerInfo& touch = pad->fingers[finger];
    // Each output is optional, so a caller may ask for the position alone.
    kiv::storeIfWanted(state, touch.state);
    kiv::storeIfWanted(x, touch.x);
    kiv::storeIfWanted(y, touch.y);
    kiv::storeIfWanted(pressure, touch.pressure);
    return 0;
  });
}

KIV_Bool KIV_GameControllerHasSensor(KIV_GameController* controller, KIV_SensorType type) {
  return sensorOf(controller, type).has_value();
}

KIV_Bool KIV_GameControllerIsSensorEnabled(KIV_GameController* controller, KIV_SensorType type) {
  const auto sensor = sensorOf(controller, type);
  return sensor && sensor->enabled;
}

float KIV_GameControllerGetSensorDataRate(KIV_GameController* controller, KIV_SensorType type) {
  const auto sensor = sensorOf(controller, type);
  return sensor ? sensor->rate : 0.0f;
}

int KIV_GameControllerSetSensorEnabled(KIV_GameController* controller, KIV_SensorType type, KIV_Bool enabled) {
  // Held over the whole change, because sensorOf gives up its own hold on return, and another
  // thread could otherwise alter the count between reading and writing it. sensorOf takes the lock
  // again inside this one.
  const kiv::joystick::Lock lock;
  const bool on = enabled != KIV_FALSE;
  const auto sensor = sensorOf(controller, type);
  if (!sensor) return kiv::unsupported();
  // Asking for the present state succeeds without touching the device, and it keeps the count from
  // being changed twice for one sensor.
  if (sensor->enabled == on) return 0;

  // The device has one switch for all of its sensors.
  KIV_Joystick& joystick = *controller->joystick;
  // Only the first sensor to go on and the last to go off reach the driver. With one other on,
  // enabling this gives 1 - 0 = 1 others, so no call, and the count becomes 2. Disabling the last
  // gives 1 - 1 = 0, so the device is switched off and the count becomes 0.
  const int others_enabled = joystick.enabled_sensor_count - sensor->enabled;
  // A refusal by the driver returns before the count and the flag change, so both still describe
  // the device.
  if (others_enabled == 0 && joystick.driver->SetSensorsEnabled(&joystick, on) < 0) return kiv::failed();
  joystick.enabled_sensor_count = others_enabled + on;
  // Looked up again because the sensor above is a copy; changing that would leave the joystick's
  // own record as it was.
  joystick.findSensor(type)->enabled = on;
  return 0;
}

int KIV_GameControllerGetSensorData(KIV_GameController* controller, KIV_SensorType type, float* data, int count) {
  // The null pointer means that no timestamp is wanted.
  return KIV_GameControllerGetSensorDataWithTimestamp(controller, type, nullptr, data, count);
}

int KIV_GameControllerGetSensorDataWithTimestamp(KIV_GameController* controller, KIV_SensorType type,
                                                 uint64_t* timestamp_us, float* data, int count) {
  return withController(controller, -1, [=](const KIV_GameController& open) -> int {
    // The pointer into the joystick is used without a copy here, since the reading is fetched
    // before the lock is released.
    const KIV_JoystickSensorInfo* sensor = open.joystick->findSensor(type);
    if (!sensor) return kiv::unsupported();
    return kiv::sensor::fetchReading(*sensor, timestamp_us, data, count);
  });
}
