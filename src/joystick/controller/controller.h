// The record of an open game controller. Everything here but the watcher needs the joystick lock.
#pragma once

#include <cstdint>

#include "KIV_events.h"
#include "KIV_gamecontroller.h"
#include "base/support/open_list.h"
#include "base/support/vector.h"
#include "joystick/controller/bindings.h"
#include "joystick/core.h"

struct KIV_ControllerMapping;

struct KIV_GameController {
  KIV_Joystick* joystick = nullptr;  // Null once either is closed.
  int ref_count = 0;
  const KIV_ControllerMapping* mapping = nullptr;
  KIV_GameControllerType type = KIV_GAMECONTROLLERTYPE_UNKNOWN;
  kiv::Vector<KIV_ControllerBinding> bindings;
  kiv::Vector<kiv::controller::Element> last_outputs;  // For each joystick axis, what its last value drove.
  kiv::Vector<uint8_t> last_hats;
  uint32_t guide_pressed_at = 0;
  KIV_GameController* next = nullptr;
  KIV_GameController* next_retired = nullptr;
};

// Makes controller events of joystick events as they are pushed, so each is queued just before its cause.
int KIV_GameControllerEventWatcher(void* userdata, KIV_Event* event);

// Sends the release of the guide button that was held back, once its time has come.
void KIV_SendDelayedGuideRelease(KIV_Joystick* joystick);

// Frees the memory that the watcher keeps for its next translations. For the joystick stop.
void KIV_ReleaseControllerTranslations();

namespace kiv::controller {

extern constinit OpenList<KIV_GameController> open_controllers;

// For when a mapping's text has changed, or a mapping for one CRC has come to serve the devices of that CRC.
void rebindUsersOf(const KIV_ControllerMapping* mapping);

// For when a joystick closes, which the application can bring about under a controller's feet.
void forgetJoystick(const KIV_Joystick* joystick);

// The joystick of an open controller; else null, with the error text set.
KIV_Joystick* joystickOf(const KIV_GameController* controller);

// The frame of the exported functions: lock, check the controller, and run `action` on it.
template <class Action, class Result = joystick::ResultOf<Action, KIV_GameController>>
Result withController(KIV_GameController* controller, std::type_identity_t<Result> failure, Action action) {
  const joystick::Lock lock;
  return joystickOf(controller) ? std::invoke(action, *controller) : failure;
}

}  // namespace kiv::controller
