// Joystick events become controller events here, as they pass the watchers.
#include <algorithm>
#include <cstring>

#include "KIV_timer.h"
#include "base/support/immortal.h"
#include "events/outbox.h"
#include "events/queue.h"
#include "joystick/controller/controller.h"

using namespace kiv::controller;

namespace {

// Some controllers report only the moment of the press, too briefly for a game that looks once in a frame.
constexpr uint32_t kLeastGuidePressMs = 250;

// What the watcher makes of a joystick event: pushed from inside the watcher, so ahead of the event itself, as if the
// watcher pushed it straight away.
struct Translations {
  kiv::events::Outbox outbox;
};
constinit kiv::events::Outbox& translations = kiv::immortal<Translations>().outbox;
constinit bool translating = false;  // Under the joystick lock, while the watcher translates.

template <class Record>
void post(const Record& record) {
  if (!translating) return static_cast<void>(kiv::joystick::post(record));
  KIV_Event event = kiv::events::blankEvent(record.type);
  std::memcpy(&event, &record, sizeof record);
  translations.post(event);
}

void postDeviceEvent(KIV_EventType type, int32_t which) {
  KIV_Event event = kiv::events::blankEvent(type);
  event.joy_device.which = which;
  translations.push(event);
}

void KIV_PostControllerAxis(const KIV_GameController& controller, KIV_ControllerAxis axis, int value) {
  if (!controller.joystick) return;
  post(KIV_JoyAxisEvent{.type = KIV_CONTROLLERAXISMOTION,
                        .which = controller.joystick->instance_id,
                        .axis = static_cast<uint8_t>(axis),
                        .value = static_cast<int16_t>(value)});
}

// Whether this change of the guide button goes out now.
bool passesGuideDelay(KIV_GameController& controller, bool pressed) {
  bool& delayed = controller.joystick->delayed_guide;
  const uint32_t now = KIV_GetTicks();
  if (pressed) {
    controller.guide_pressed_at = now;
  } else {
    delayed = now - controller.guide_pressed_at < kLeastGuidePressMs;
  }
  return !delayed;
}

void KIV_PostControllerButton(KIV_GameController& controller, KIV_ControllerButton button, uint8_t state) {
  if (!controller.joystick || state > KIV_PRESSED) return;
  if (button == KIV_CONTROLLERBUTTON_GUIDE && !passesGuideDelay(controller, state == KIV_PRESSED)) return;
  const KIV_EventType type = state == KIV_PRESSED ? KIV_CONTROLLERBUTTONDOWN : KIV_CONTROLLERBUTTONUP;
  post(KIV_JoyButtonEvent{
      .type = type, .which = controller.joystick->instance_id, .button = static_cast<uint8_t>(button), .state = state});
}

// Gives the output whichever of the two values suits its kind.
void drive(KIV_GameController& controller, Element output, int axis_value, uint8_t button_state) {
  if (output.kind == KIV_CONTROLLERBINDTYPE_AXIS) KIV_PostControllerAxis(controller, output.index, axis_value);
  if (output.kind == KIV_CONTROLLERBINDTYPE_BUTTON) KIV_PostControllerButton(controller, output.index, button_state);
}

void KIV_ReleaseControllerBinding(KIV_GameController& controller, Element output) {
  drive(controller, output, 0, KIV_RELEASED);
}

void onAxis(KIV_GameController& controller, int axis, int value) {
  if (!controller.last_outputs.hasIndex(axis)) return;
  const KIV_ControllerBinding* found = controller.bindings.find([=](const KIV_ControllerBinding& binding) {
    return binding.input == axisElement(axis) && binding.input_range.contains(value);
  });
  const KIV_ControllerBinding match = found ? *found : KIV_ControllerBinding{};
  const Element previous = std::exchange(controller.last_outputs[axis], match.output);
  if (previous != match.output) KIV_ReleaseControllerBinding(controller, previous);
  if (found) drive(controller, match.output, match.scale(value), match.presses(value));
}

void onHat(KIV_GameController& controller, int hat, uint8_t value) {
  if (!controller.last_hats.hasIndex(hat)) return;
  const int changed = std::exchange(controller.last_hats[hat], value) ^ value;
  for (size_t i = 0; i < controller.bindings.size(); ++i) {
    const KIV_ControllerBinding binding = controller.bindings[i];
    if (binding.input != hatElement(hat) || !(changed & binding.hat_mask)) continue;
    if (value & binding.hat_mask) {
      drive(controller, binding.output, binding.output_range.to, KIV_PRESSED);
    } else {
      KIV_ReleaseControllerBinding(controller, binding.output);
    }
  }
}

void onButton(KIV_GameController& controller, int button, uint8_t state) {
  const KIV_ControllerBinding* binding = controller.bindings.find(
      [=](const KIV_ControllerBinding& bound) { return bound.input == buttonElement(button); });
  if (binding) drive(controller, binding->output, state ? binding->output_range.to : binding->output_range.from, state);
}

void releaseEverything(KIV_GameController& controller) {
  for (int button = 0; button < KIV_CONTROLLERBUTTON_COUNT; ++button) {
    if (KIV_GameControllerGetButton(&controller, button)) KIV_PostControllerButton(controller, button, KIV_RELEASED);
  }
  for (int axis = 0; axis < KIV_CONTROLLERAXIS_COUNT; ++axis) {
    if (KIV_GameControllerGetAxis(&controller, axis) != 0) KIV_PostControllerAxis(controller, axis, 0);
  }
}

void translate(const KIV_Event& event, KIV_GameController& controller) {
  switch (event.type) {
    case KIV_JOYAXISMOTION: return onAxis(controller, event.joy_axis.axis, event.joy_axis.value);
    case KIV_JOYHATMOTION: return onHat(controller, event.joy_hat.hat, event.joy_hat.value);
    case KIV_JOYBUTTONDOWN:
    case KIV_JOYBUTTONUP: return onButton(controller, event.joy_button.button, event.joy_button.state);
    case KIV_JOYDEVICEREMOVED: return releaseEverything(controller);
    default: return;
  }
}

}  // namespace

int KIV_GameControllerEventWatcher(void* /*userdata*/, KIV_Event* event) {
  if (event->type < KIV_JOYAXISMOTION || event->type > KIV_JOYDEVICEREMOVED) return 1;
  {
    const kiv::joystick::Lock lock;
    const int32_t which = event->joy_device.which;
    translating = true;
    if (event->type == KIV_JOYDEVICEADDED) {
      if (KIV_IsGameController(which)) postDeviceEvent(KIV_CONTROLLERDEVICEADDED, which);
    } else if (KIV_GameController* controller = KIV_GameControllerFromInstanceID(which)) {
      translate(*event, *controller);
    }
    if (event->type == KIV_JOYDEVICEREMOVED) postDeviceEvent(KIV_CONTROLLERDEVICEREMOVED, which);
    translating = false;
  }
  translations.deliver();
  return 1;
}

void KIV_ReleaseControllerTranslations() { translations.release(); }

void KIV_SendDelayedGuideRelease(KIV_Joystick* joystick) {
  KIV_GameController* controller = KIV_GameControllerFromInstanceID(joystick->instance_id);
  if (controller) KIV_PostControllerButton(*controller, KIV_CONTROLLERBUTTON_GUIDE, KIV_RELEASED);
}

void KIV_GameControllerUpdate() { KIV_JoystickUpdate(); }

int KIV_GameControllerEventState(int state) {
  return kiv::joystick::eventStateOfRange(KIV_CONTROLLERAXISMOTION, KIV_CONTROLLERSENSORUPDATE, state);
}
