// The controller functions that simply hand on to the controller's joystick.
#include <type_traits>

#include "joystick/controller/controller.h"

namespace {

template <class Result, class... Arguments>
Result forward(KIV_GameController* controller, std::type_identity_t<Result> failure,
               Result (*function)(KIV_Joystick*, Arguments...), Arguments... arguments) {
  return kiv::controller::withController(
      controller, failure, [=](const KIV_GameController& open) { return function(open.joystick, arguments...); });
}

}  // namespace

void KIV_GameControllerSetPlayerIndex(KIV_GameController* controller, int player_index) {
  const kiv::joystick::Lock lock;
  KIV_Joystick* joystick = kiv::controller::joystickOf(controller);
  if (joystick) KIV_JoystickSetPlayerIndex(joystick, player_index);
}

int KIV_GameControllerGetPlayerIndex(KIV_GameController* controller) {
  return forward(controller, -1, KIV_JoystickGetPlayerIndex);
}

const char* KIV_GameControllerPath(KIV_GameController* controller) {
  return forward(controller, nullptr, KIV_JoystickPath);
}

const char* KIV_GameControllerGetSerial(KIV_GameController* controller) {
  return forward(controller, nullptr, KIV_JoystickGetSerial);
}

uint16_t KIV_GameControllerGetVendor(KIV_GameController* controller) {
  return forward(controller, 0, KIV_JoystickGetVendor);
}

uint16_t KIV_GameControllerGetProduct(KIV_GameController* controller) {
  return forward(controller, 0, KIV_JoystickGetProduct);
}

uint16_t KIV_GameControllerGetProductVersion(KIV_GameController* controller) {
  return forward(controller, 0, KIV_JoystickGetProductVersion);
}

uint16_t KIV_GameControllerGetFirmwareVersion(KIV_GameController* controller) {
  return forward(controller, 0, KIV_JoystickGetFirmwareVersion);
}

KIV_Bool KIV_GameControllerGetAttached(KIV_GameController* controller) {
  return forward(controller, KIV_FALSE, KIV_JoystickGetAttached);
}

KIV_Bool KIV_GameControllerHasLED(KIV_GameController* controller) {
  return forward(controller, KIV_FALSE, KIV_JoystickHasLED);
}

KIV_Bool KIV_GameControllerHasRumble(KIV_GameController* controller) {
  return forward(controller, KIV_FALSE, KIV_JoystickHasRumble);
}

KIV_Bool KIV_GameControllerHasRumbleTriggers(KIV_GameController* controller) {
  return forward(controller, KIV_FALSE, KIV_JoystickHasRumbleTriggers);
}

int KIV_GameControllerRumble(KIV_GameController* controller, uint16_t low_frequency, uint16_t high_frequency,
                             uint32_t duration_ms) {
  return forward(controller, -1, KIV_JoystickRumble, low_frequency, high_frequency, duration_ms);
}

int KIV_GameControllerRumbleTriggers(KIV_GameController* controller, uint16_t left, uint16_t right,
                                     uint32_t duration_ms) {
  return forward(controller, -1, KIV_JoystickRumbleTriggers, left, right, duration_ms);
}

int KIV_GameControllerSetLED(KIV_GameController* controller, uint8_t red, uint8_t green, uint8_t blue) {
  return forward(controller, -1, KIV_JoystickSetLED, red, green, blue);
}

int KIV_GameControllerSendEffect(KIV_GameController* controller, const void* data, int size) {
  return forward(controller, -1, KIV_JoystickSendEffect, data, size);
}
