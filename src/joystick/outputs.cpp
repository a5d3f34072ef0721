// What goes to a joystick: rumble, light and effects.
#include <algorithm>

#include "base/timer/deadline.h"
#include "joystick/core.h"

using namespace kiv::joystick;

namespace {

// Sends rumble, light and effects to the joystick's driver, and remembers motor values and colour
// so that repeats need not be sent. Both kinds of rumble go through drive, which keeps the values
// and their deadlines in Motors, where a deadline of 0 means none. serviceRumble, called on every
// update of an attached joystick, acts on those deadlines. Durations are capped here: 100000 ms
// becomes 65535.
constexpr uint32_t kMaxRumbleMs = 0xFFFF;
constexpr uint32_t kRumbleResendMs = 2000;  // Some controllers stop by themselves unless they hear from us.
constexpr uint32_t kLedResendMs = 5000;

using MotorOperation = int (*)(KIV_Joystick*, uint16_t, uint16_t);

// The driver may let go of the lock meanwhile, so the motors are looked at again afterwards.
int drive(KIV_Joystick& joystick, Motors& motors, MotorOperation send, uint16_t first, uint16_t second,
          uint32_t duration_ms) {
  // Unchanged values skip the driver but still get a new expiry below, so repeating a request
  // prolongs the rumble.
  if (first != motors.first || second != motors.second) {
    if (motors.sending) return 0;  // A close from inside the driver's call: that call has the last word.
    motors.sending = true;
    const int result = send(&joystick, first, second);
    motors.sending = false;
    // If the joystick was closed during the call, its motors are left as they are.
    if (!isLive(&joystick)) return result;
    motors.resend = result == 0 ? kiv::deadlineIn(kRumbleResendMs) : 0;
    // The old values stay after a failure, so the same request made again reaches the driver
    // instead of passing for a repeat.
    if (result != 0) return result;
  }
  motors.first = first;
  motors.second = second;
  if ((first != 0 || second != 0) && duration_ms != 0) {
    motors.expiry = kiv::deadlineIn(std::min(duration_ms, kMaxRumbleMs));
  } else {
    // Stopped motors, and rumble asked for with duration 0, have neither an expiry nor a resend.
    motors.expiry = motors.resend = 0;
  }
  return 0;
}

void stopRumble(KIV_Joystick& joystick) { drive(joystick, joystick.rumble, joystick.driver->Rumble, 0, 0, 0); }

void stopTriggerRumble(KIV_Joystick& joystick) {
  drive(joystick, joystick.trigger_rumble, joystick.driver->RumbleTriggers, 0, 0, 0);
}

// Liveness is asked each time, since an earlier driver call in the same service may have closed
// the joystick.
bool isDue(const KIV_Joystick& joystick, uint32_t deadline) {
  return deadline != 0 && isLive(&joystick) && kiv::ticksReached(KIV_GetTicks(), deadline);
}

KIV_Bool hasCapability(KIV_Joystick* joystick, uint32_t capability) {
  return withJoystick(joystick, false,
                      [=](KIV_Joystick& open) { return (open.driver->GetCapabilities(&open) & capability) != 0; });
}

}  // namespace

namespace kiv::joystick {

// The expiry comes first, so rumble that is over is stopped rather than repeated. The repeat calls
// the driver directly, because drive would skip values that have not changed.
void serviceRumble(KIV_Joystick& joystick) {
  Motors& rumble = joystick.rumble;
  if (isDue(joystick, rumble.expiry)) {
    stopRumble(joystick);
  } else if (isDue(joystick, rumble.resend) && !rumble.sending) {
    // Set before the call and whatever its result, so a failed repeat waits another 2000 ms
    // instead of being retried on each update.
    rumble.resend = deadlineIn(kRumbleResendMs);
    rumble.sending = true;
    joystick.driver->Rumble(&joystick, rumble.first, rumble.second);
    rumble.sending = false;
  }
  if (isDue(joystick, joystick.trigger_rumble.expiry)) stopTriggerRumble(joystick);
}

// Rumble without an expiry goes on. Clearing the expiry first means that serviceRumble does not
// try a failed stop again.
void stopTimedRumble(KIV_Joystick& joystick) {
  if (std::exchange(joystick.rumble.expiry, 0) != 0) stopRumble(joystick);
  if (std::exchange(joystick.trigger_rumble.expiry, 0) != 0) stopTriggerRumble(joystick);
}

}  // namespace kiv::joystick

int KIV_JoystickRumble(KIV_Joystick* joystick, uint16_t low_frequency, uint16_t high_frequency, uint32_t duration_ms) {
  return withJoystick(joystick, -1, [=](KIV_Joystick& open) {
    return drive(open, open.rumble, open.driver->Rumble, low_frequency, high_frequency, duration_ms);
  });
}

int KIV_JoystickRumbleTriggers(KIV_Joystick* joystick, uint16_t left, uint16_t right, uint32_t duration_ms) {
  return withJoystick(joystick, -1, [=](KIV_Joystick& open) {
    return drive(open, open.trigger_rumble, open.driver->RumbleTriggers, left, right, duration_ms);
  });
}

int KIV_JoystickSetLED(KIV_Joystick* joystick, uint8_t red, uint8_t green, uint8_t blue) {
  return withJoystick(joystick, -1, [=](KIV_Joystick& open) {
    const std::array color = {red, green, blue};
    const uint32_t now = KIV_GetTicks();
    // The same colour within 5000 ms of the last successful send counts as done, without a call to
    // the driver.
    if (color == open.led.color && !kiv::ticksReached(now, open.led.resend)) return 0;
    const int result = open.driver->SetLED(&open, red, green, blue);
    // Stored only on success, so a colour that failed is sent again on the next request.
    if (result == 0) open.led = {color, now + kLedResendMs};
    return result;
  });
}

int KIV_JoystickSendEffect(KIV_Joystick* joystick, const void* data, int size) {
  // Nothing is remembered about effects, so equal ones are sent each time.
  return withJoystick(joystick, -1, [=](KIV_Joystick& open) { return open.driver->SendEffect(&open, data, size); });
}

KIV_Bool KIV_JoystickHasLED(KIV_Joystick* joystick) { return hasCapability(joystick, KIV_JOYCAP_LED); }

KIV_Bool KIV_JoystickHasRumble(KIV_Joystick* joystick) { return hasCapability(joystick, KIV_JOYCAP_RUMBLE); }

KIV_Bool KIV_JoystickHasRumbleTriggers(KIV_Joystick* joystick) {
  return hasCapability(joystick, KIV_JOYCAP_RUMBLE_TRIGGERS);
}
