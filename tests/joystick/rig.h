// The fixture of the joystick tests: a driver that they steer, in the place of the HIDAPI one, and events as texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "joystick/driver.h"
#include "joystick/identity.h"
#include "support/manual_clock.h"
#include "support/test.h"

namespace kiv::test {

using Texts = std::vector<std::string>;

// An Android GUID whose masks are too poor for a mapping to be generated.
inline constexpr char kPlainGuid[] = "05000000341200007856000000000000";

inline KIV_JoystickGUID guid(const char* text) { return KIV_GUIDFromString(text); }

inline KIV_JoystickGUID hidGuid(uint16_t vendor, uint16_t product, uint8_t driver_data = 0) {
  return KIV_MakeJoystickGUID(joystick::kBusUsb, vendor, product, 0, nullptr, nullptr, 'h', driver_data);
}

struct FakeDevice {
  const char* name = "Fake Pad";
  const char* path = nullptr;
  KIV_JoystickGUID guid = test::guid(kPlainGuid);
  int axes = 4;
  int buttons = 8;
  int hats = 1;
  int slot = -1;
  int player = -1;
  std::optional<KIV_GamepadMapping> description = {};
  std::function<int(KIV_Joystick&)> on_open = {};
  KIV_JoystickID id = -1;
};

struct FakeDriver {
  std::vector<FakeDevice> devices;
  Texts calls;          // What reached the devices, such as "rumble 1 2".
  bool broken = false;  // Every output fails with "broken".
};

extern FakeDriver fake;

KIV_JoystickID plug(FakeDevice device = {});
void unplug(KIV_JoystickID id);

// Each takes what has gathered since the last call. Events are not pumped.
Texts takeCalls();
Texts takeEvents(KIV_EventType first = KIV_JOYAXISMOTION, KIV_EventType last = KIV_CONTROLLERSTEAMHANDLEUPDATED);
inline Texts takeControllerEvents() { return takeEvents(KIV_CONTROLLERAXISMOTION); }

// Frees a text that the library handed over; "null" for none.
std::string adoptText(char* text);

// Runs `action` inside the push of every event of one type.
class Watcher {
 public:
  Watcher(KIV_EventType type, std::function<void()> action);
  ~Watcher();

 private:
  static int watch(void* self, KIV_Event* event);

  KIV_EventType type_;
  std::function<void()> action_;
};

// Checks for leaks around a run of the subsystems. Tests may restart them.
class Rig : public testing::Test {
 protected:
  Rig();
  ~Rig() override;

  static void start(KIV_InitFlags flags = KIV_INIT_GAMECONTROLLER);

  // Plugs a device in and opens it, with nothing left in the queue or among the calls.
  static KIV_Joystick* open(FakeDevice device = {});

  static void updateAfter(uint64_t milliseconds);

 private:
  LeakCheck leaks_;
  ScopedEnv no_accelerometer_{"KIV_ACCELEROMETER_AS_JOYSTICK", "0"};
};

}  // namespace kiv::test
