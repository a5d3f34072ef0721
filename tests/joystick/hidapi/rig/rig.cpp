/*
 * Runs the joystick subsystem against scripted pads and a clock that the test moves. The
 * constructor sets clock and hints before it starts the library; open() then scans for a pad,
 * feed() queues its reports and polls, and inputsOf() reads the resulting state for comparison
 * with operator==. The methods keep nothing of their own: the clock, the output queue and the
 * library are global, so two rigs alive at once would share them.
 */
#include "joystick/hidapi/rig/rig.h"

#include <algorithm>
#include <cmath>

#include "joystick/hidapi/device_list.h"

namespace kiv::test {
namespace {

template <size_t N>
bool isNear(const std::array<float, N>& a, const std::array<float, N>& b) {
  // The tolerance grows with `b` but never drops below 0.0001: a reading of 9.8 may be off by
  // about 0.00108.
  return std::ranges::equal(a, b, [](float x, float y) { return std::fabs(x - y) <= 1e-4f * (1 + std::fabs(y)); });
}

void print(std::ostream& stream, const char* label, const auto& values) {
  stream << label << " {";
  for (const auto& value : values) stream << ' ' << value;
  stream << " } ";
}

}  // namespace

// Buttons, axes and power must match exactly. The sensor maps are sorted by type, so walking them
// side by side pairs equal types, and a missing sensor makes them differ.
bool Inputs::operator==(const Inputs& other) const {
  const auto same_reading = [](const auto& a, const auto& b) {
    return a.first == b.first && isNear(a.second, b.second);
  };
  return buttons == other.buttons && axes == other.axes && power == other.power &&
         std::ranges::equal(fingers, other.fingers, isNear<2>) &&
         std::ranges::equal(sensors, other.sensors, same_reading);
}

std::ostream& operator<<(std::ostream& stream, const Inputs& inputs) {
  print(stream, "buttons", inputs.buttons);
  print(stream, "axes", inputs.axes);
  for (const auto& finger : inputs.fingers) print(stream, "finger", finger);
  for (const auto& [type, values] : inputs.sensors) print(stream << "sensor " << type, "", values);
  return stream << "power " << inputs.power;
}

Inputs inputsOf(KIV_Joystick* joystick) {
  Inputs inputs{.power = KIV_JoystickCurrentPowerLevel(joystick)};
  for (int i = 0; i < KIV_JoystickNumButtons(joystick); ++i) {
    if (KIV_JoystickGetButton(joystick, i)) inputs.buttons.insert(i);
  }
  for (int i = 0; i < KIV_JoystickNumAxes(joystick); ++i) inputs.axes.push_back(KIV_JoystickGetAxis(joystick, i));
  for (const KIV_JoystickTouchpadInfo& touchpad : joystick->touchpads) {
    for (const auto& finger : std::span(touchpad.fingers.get(), touchpad.finger_count)) {
      if (finger.state) inputs.fingers.push_back({finger.x, finger.y});
    }
  }
  for (const KIV_JoystickSensorInfo& sensor : joystick->sensors) {
    if (sensor.enabled) inputs.sensors[sensor.type] = sensor.data;
  }
  return inputs;
}

std::vector<KIV_Event> takeEvents() {
  std::vector<KIV_Event> events;
  for (KIV_Event event; KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT) > 0;) {
    events.push_back(event);
  }
  return events;
}

Rig::Rig(Drivers drivers) {
  // After 201 ms KIV_GetTicks() is back at 0, while the 64-bit clock runs on.
  resetTime(UINT32_MAX - 200);
  if (drivers == kAllDrivers) {
    for (const char* key :
         {"KIV_JOYSTICK_HIDAPI", "KIV_JOYSTICK_HIDAPI_PS3", "KIV_JOYSTICK_HIDAPI_STEAM", "KIV_JOYSTICK_HIDAPI_WII"}) {
      KIV_SetHint(key, "1");
    }
  }
  KIV_SetHint("KIV_ACCELEROMETER_AS_JOYSTICK", "0");
  KIV_Init(KIV_INIT_GAMECONTROLLER);
}

Rig::~Rig() { KIV_Quit(); }

// The first flush writes what was queued before the clock moves, the second what the update itself
// has queued.
void Rig::update(uint32_t ms) {
  flushOutput();
  advanceTime(ms);
  KIV_JoystickUpdate();
  flushOutput();
}

void Rig::scan() {
  hidapi::requestScan();
  update();
  update();
}

KIV_Joystick* Rig::open() {
  scan();
  // The newest joystick has the last index; without any, the index is -1 and the open fails.
  KIV_GameController* controller = KIV_GameControllerOpen(KIV_NumJoysticks() - 1);
  flushOutput();
  return controller ? KIV_GameControllerGetJoystick(controller) : nullptr;
}

bool Rig::enableSensors(KIV_Joystick* joystick) {
  KIV_GameController* controller = KIV_GameControllerFromInstanceID(KIV_JoystickInstanceID(joystick));
  bool enabled = false;
  for (KIV_SensorType type = KIV_SENSORTYPE_ACCELEROMETER; type <= KIV_SENSORTYPE_GYROSCOPE_RIGHT; ++type) {
    // One success is enough, so a pad with just an accelerometer still returns true.
    enabled |= KIV_GameControllerSetSensorEnabled(controller, type, KIV_TRUE) == 0;
  }
  return enabled;
}

void Rig::feed(FakePad& pad, const std::vector<Bytes>& reports) {
  // All reports wait before the single update, so a state spread over several reports arrives
  // together.
  for (const Bytes& report : reports) pad.send(report);
  update();
}

std::vector<Bytes> Rig::output(FakePad& pad) {
  flushOutput();
  return pad.takeWrites();
}

}  // namespace kiv::test
