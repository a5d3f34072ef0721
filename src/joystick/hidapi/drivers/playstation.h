// What the drivers of PS3, PS4 and PS5 pads have in common.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"

// Whether an unknown device of this vendor is worth asking if it is a PlayStation pad.
bool HIDAPI_IsThirdPartyPlayStationVendor(uint16_t vendor, uint16_t product);

namespace kiv::hidapi::playstation {

inline constexpr const char* kPs4RumbleKey = "KIV_JOYSTICK_HIDAPI_PS4_RUMBLE";

// How long a new pad has to show, by a report, how it is connected.
inline constexpr int kFirstReportTimeoutMs = 16;

// Other makers' pads tell in a feature report which console they are for.
struct Generation {
  uint8_t mark;
  size_t identity_size;
};
inline constexpr Generation kPs3 = {0x26, 8};
inline constexpr Generation kPs4 = {0x27, 48};
inline constexpr Generation kPs5 = {0x28, 48};

using Identity = Reply<64>;
std::optional<Identity> identify(HIDAPI_Device& device, const Generation& generation);

// True as well while the device cannot be asked yet.
bool mayBe(const Candidate& candidate, const Generation& generation);

// The application's bytes for SendEffect; none, with the error text set, when they cannot be read.
std::optional<ByteView> effectBytes(const void* data, int size);

struct Features {
  bool has_sensors = false;
  bool has_led = false;
  bool has_rumble = false;
  bool has_touchpad = false;
  bool has_player_leds = false;
};
inline constexpr Features kSonyFeatures = {true, true, true, true, true};

// From the identity of a PS4 or PS5 pad.
Features featuresOf(ByteView identity);
KIV_JoystickType joystickTypeOf(ByteView identity);

// A Bluetooth address as six pairs joined by '-', or empty.
using SerialText = std::array<char, 18>;
SerialText serialFromDigits(const HIDAPI_Device& device);
SerialText serialFromAddress(ByteView feature);  // Bytes 1 to 6, least significant first.
inline constexpr size_t kAddressFeatureSize = 7;

// A Bluetooth report ends in a CRC.
inline constexpr size_t kCrcSize = 4;
inline constexpr size_t kBluetoothReportSize = 78;
bool hasGoodCrc(ByteView input);
void seal(std::span<uint8_t> output);

// How an output report carries effects: its first bytes, where the effects start, and its length.
struct EffectsFrame {
  std::array<uint8_t, 4> head;
  size_t effects;
  size_t size;
};

struct EffectsReport {
  std::array<uint8_t, kBluetoothReportSize> buffer{};
  size_t size = 0;

  ByteView bytes() const& { return {buffer.data(), size}; }
  ByteView bytes() && = delete;
};

// As many effects as fit. A sealed report ends in its CRC, which may cover the last of them.
EffectsReport frameEffects(const EffectsFrame& frame, ByteView effects, bool sealed);

inline bool allZero(ByteView bytes) {
  return std::ranges::all_of(bytes, [](uint8_t byte) { return byte == 0; });
}

// A raw reading becomes (raw - bias) * scale.
struct AxisCalibration {
  int16_t bias = 0;
  float scale = 1;
};
using SensorCalibration = std::array<AxisCalibration, 3>;
struct Calibration {
  SensorCalibration gyroscope;
  SensorCalibration accelerometer;
};

inline constexpr size_t kCalibrationSize = 35;
struct CalibrationFormat {
  bool grouped;            // The gyroscope's three upper limits come before its lower ones, not each before its own.
  bool span_about_bias;    // Its span is the sum of the limits' distances from the bias, not their difference.
  float units_per_degree;  // Of a calibrated reading.
  float nominal_scale;
};

// None when the numbers are implausible.
std::optional<Calibration> parseCalibration(ByteView feature, const CalibrationFormat& format);
std::array<float, 3> calibrated(ByteView readings, const SensorCalibration& calibration);

// Widens a pad's wrapping sensor clock.
struct SensorClock {
  uint64_t sensor_time = 0;
  uint32_t last_sensor_time = 0;  // As the pad told it.

  template <class Raw>
  uint64_t advanceTo(Raw raw) {
    sensor_time = sensor_time == 0 ? raw : sensor_time + static_cast<Raw>(raw - last_sensor_time);
    last_sensor_time = raw;
    return sensor_time;
  }
};

using Color = std::array<uint8_t, 3>;

// The state of a PS4 or PS5 pad. On Bluetooth it starts with simple reports; the first effect switches it to full ones
// for good, so that is not done unasked.
struct Pad : DriverContext {
  Features features;
  bool has_effects = false;
  bool adapter = false;  // A USB receiver, which is there with or without a pad.
  bool full_reports = false;
  uint32_t last_input_ticks = 0;
  LastState last_state;
  DriverHint rumble_hint;

  bool sensors_on = false;
  bool touchpad_on = false;
  Calibration calibration;
  SensorClock sensor_clock;

  int player_index = 0;
  uint8_t rumble_low = 0;
  uint8_t rumble_high = 0;
  std::optional<Color> led;  // The application's colour, in place of the player's.

  bool takesEffects() const { return full_reports && has_effects; }
  bool isSilent(uint32_t now) const;
  Color lightBar(std::span<const Color> player_colors) const;

  // Forgets what the last joystick left behind.
  void reopen();
  // Gives the joystick what only full reports have.
  void enterFullMode(float sensor_rate);
};

uint32_t capabilities(Pad& pad, KIV_Joystick* joystick);

// Stores the strengths and sends them. What was not sent is forgotten, since nobody would ever stop it.
template <class Send>
int setMotors(Pad& pad, uint8_t low, uint8_t high, Send send) {
  const uint8_t previous_low = std::exchange(pad.rumble_low, low);
  const uint8_t previous_high = std::exchange(pad.rumble_high, high);
  if (send() == 0) return 0;
  pad.rumble_low = previous_low;
  pad.rumble_high = previous_high;
  return failed();
}

inline constexpr Button kTouchpadButton = extraButton(0);

// Where a state has its three bytes of buttons and its two triggers. The sticks always come first.
struct StateLayout {
  size_t buttons;
  size_t triggers;
};
inline constexpr StateLayout kSimpleLayout = {4, 7};
inline constexpr size_t kSimpleStateSize = 9;

void postMainButtons(const Pad& pad, ByteView state, const StateLayout& layout);
void postSticks(const Pad& pad, ByteView state);
void postTriggers(const Pad& pad, ByteView state, const StateLayout& layout);

inline constexpr size_t kFingersSize = 8;
void postFingers(const Pad& pad, ByteView fingers, float touchpad_height);

KIV_JoystickPowerLevel batteryLevel(uint8_t status);

// Some adapters keep sending the last state of a pad that has left, or an empty one. A live state has a new counter,
// and is believed once an earlier one has shown gravity.
struct AdapterProbe {
  size_t state_size;
  size_t counter;
  size_t counter_size;
  size_t accelerometer;
};
bool isStale(Pad& adapter, ByteView state, const AdapterProbe& probe);

// The system notices that a pad on Bluetooth has gone only when something is sent to it. In full mode a silent pad is
// sent a report of these two bytes and zeros; in simple mode that would end the mode, so it is sent nothing.
struct BluetoothWatch {
  std::array<uint8_t, 2> ping;
  bool silent_simple_pad_is_gone;
};
void watchBluetooth(Pad& pad, bool reported, uint32_t now, const BluetoothWatch& watch);

}  // namespace kiv::hidapi::playstation
