// The fixture of the HIDAPI tests.
#pragma once

#include <algorithm>

#include "joystick/hidapi/rig/samples.h"
#include "support/test.h"

namespace kiv::test {

using Reports = std::vector<Bytes>;
using Buttons = std::set<int>;

inline int countOf(const std::vector<KIV_Event>& events, uint32_t type) {
  return static_cast<int>(std::ranges::count(events, type, &KIV_Event::type));
}

// The arrivals and removals among the queued events, as a text like "+-+". Empties the queue.
inline std::string takeComingsAndGoings() {
  std::string text;
  for (const KIV_Event& event : takeEvents()) {
    if (event.type == KIV_JOYDEVICEADDED) text += '+';
    if (event.type == KIV_JOYDEVICEREMOVED) text += '-';
  }
  return text;
}

// The reports of these texts, each padded to `size`.
inline Reports reports(std::initializer_list<std::string_view> texts, size_t size = 0) {
  Reports list;
  for (const std::string_view text : texts) list.push_back(hex(text, size));
  return list;
}

// The timestamps of one sensor's queued events. Empties the queue.
inline std::vector<uint64_t> takeSensorTimes(KIV_SensorType sensor) {
  std::vector<uint64_t> times;
  for (const KIV_Event& event : takeEvents()) {
    if (event.type == KIV_CONTROLLERSENSORUPDATE && event.controller_sensor.sensor == sensor)
      times.push_back(event.controller_sensor.timestamp_us);
  }
  return times;
}

// A rig with one pad, open as a game controller.
struct Bench : Rig {
  explicit Bench(const PadScript& script) : pad(script), joystick(open()) { EXPECT_TRUE(joystick) << KIV_GetError(); }
  explicit Bench(std::string_view sample_label) : Bench(sample(sample_label).script) {}

  void feed(const Bytes& report) { Rig::feed(pad, report); }
  void feed(const Reports& reports) { Rig::feed(pad, reports); }
  void feed(std::string_view report, size_t size = 0) { feed(hex(report, size)); }
  Reports output() { return Rig::output(pad); }
  Inputs inputs() const { return inputsOf(joystick); }
  KIV_GameController* controller() const { return KIV_GameControllerFromInstanceID(KIV_JoystickInstanceID(joystick)); }

  FakePad pad;
  KIV_Joystick* joystick;
};

}  // namespace kiv::test
