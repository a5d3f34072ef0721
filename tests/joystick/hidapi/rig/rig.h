// The joystick subsystem on top of the fake back end and clock. Needs no GoogleTest, so the fuzz target uses it too.
#pragma once

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "KIV.h"
#include "joystick/hidapi/rig/fake_hid.h"
#include "joystick/hidapi/rig/fake_time.h"

namespace kiv::test {

// All that an application can ask of a joystick's state.
struct Inputs {
  std::set<int> buttons;  // Those held.
  std::vector<int> axes;
  KIV_JoystickPowerLevel power = KIV_JOYSTICKPOWER_UNKNOWN;
  std::vector<std::array<float, 2>> fingers;  // Those that touch.
  std::map<KIV_SensorType, std::array<float, 3>> sensors;

  // Allows for rounding in positions and readings.
  bool operator==(const Inputs& other) const;
};
std::ostream& operator<<(std::ostream& stream, const Inputs& inputs);

Inputs inputsOf(KIV_Joystick* joystick);

// Takes all events out of the queue.
std::vector<KIV_Event> takeEvents();

// Switches all drivers on unless told otherwise, starts game controllers, and ends with KIV_Quit.
class Rig {
 public:
  enum Drivers { kAllDrivers, kAsHinted };

  // The clock starts shortly before it wraps.
  explicit Rig(Drivers drivers = kAllDrivers);
  Rig(const Rig&) = delete;
  ~Rig();

  // Lets `ms` pass and updates the joysticks once, with the output flushed before and after.
  static void update(uint32_t ms = 0);

  // Finds what has been plugged and unplugged, without letting the seconds pass that it would take, and polls it once.
  static void scan();

  // Scans, and opens the newest joystick as a game controller; null when there is none.
  static KIV_Joystick* open();

  // Returns false when the joystick has no sensors, or refuses.
  static bool enableSensors(KIV_Joystick* joystick);

  static void feed(FakePad& pad, const std::vector<Bytes>& reports);
  static void feed(FakePad& pad, const Bytes& report) { feed(pad, std::vector<Bytes>{report}); }

  // What has been written to the pad since the last time, the queue's contents included.
  static std::vector<Bytes> output(FakePad& pad);
};

}  // namespace kiv::test
