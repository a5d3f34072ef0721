#include "joystick/hidapi/drivers/playstation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "KIV_stdlib.h"
#include "KIV_timer.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/rumble.h"

bool HIDAPI_IsThirdPartyPlayStationVendor(uint16_t vendor, uint16_t product) {
  static constexpr uint16_t kVendors[] = {0x0079, 0x044f, 0x0738, 0x0c12, 0x0e6f, 0x0f0d, 0x146b, 0x20bc,
                                          0x20d6, 0x24c6, 0x2563, 0x2c22, 0x3285, 0x33df, 0x7545};
  constexpr kiv::usb::DeviceId kNeverAsked = 0x0738'2218;
  return std::ranges::count(kVendors, vendor) > 0 && kiv::usb::deviceId(vendor, product) != kNeverAsked &&
         KIV_ControllerTypeForDevice(vendor, product, nullptr, false) == KIV_GAMECONTROLLERTYPE_UNKNOWN;
}

namespace kiv::hidapi::playstation {
namespace {

// The CRC starts with the header byte that Bluetooth puts before the report.
constexpr uint8_t kInputHeader = 0xA1;
constexpr uint8_t kOutputHeader = 0xA2;

uint32_t crcOf(uint8_t header, ByteView report) {
  return KIV_crc32(KIV_crc32(0, &header, 1), report.data(), report.size() - kCrcSize);
}

std::optional<AxisCalibration> plausibleAxis(int bias, float numerator, int span, float nominal_scale) {
  constexpr int kMostBias = 1024;
  constexpr float kTolerance = 0.5f;
  if (span == 0 || std::abs(bias) > kMostBias) return std::nullopt;
  const float scale = numerator / static_cast<float>(span);
  if (std::fabs(1 - scale / nominal_scale) > kTolerance) return std::nullopt;
  return AxisCalibration{static_cast<int16_t>(bias), scale};
}

}  // namespace

std::optional<Identity> identify(HIDAPI_Device& device, const Generation& generation) {
  constexpr uint8_t kIdentityFeature = 0x03;
  const Identity identity = readFeature<64>(device, kIdentityFeature);
  if (identity.bytes().size() != generation.identity_size || identity.bytes()[2] != generation.mark) {
    return std::nullopt;
  }
  return identity;
}

bool mayBe(const Candidate& candidate, const Generation& generation) {
  return !candidate.canProbe() || identify(*candidate.device, generation);
}

std::optional<ByteView> effectBytes(const void* data, int size) {
  if (size == 0 || (size > 0 && data)) return ByteView(static_cast<const uint8_t*>(data), static_cast<size_t>(size));
  invalidParameter(size < 0 ? "size" : "data");
  return std::nullopt;
}

Features featuresOf(ByteView identity) {
  return {.has_sensors = (identity[4] & 0x02) != 0,
          .has_led = (identity[4] & 0x04) != 0,
          .has_rumble = (identity[4] & 0x08) != 0,
          .has_touchpad = (identity[4] & 0x40) != 0,
          .has_player_leds = (identity[20] & 0x80) != 0};
}

KIV_JoystickType joystickTypeOf(ByteView identity) {
  static constexpr uint8_t kTypes[] = {
      KIV_JOYSTICKTYPE_GAMECONTROLLER, KIV_JOYSTICKTYPE_GUITAR,       KIV_JOYSTICKTYPE_DRUM_KIT,
      KIV_JOYSTICKTYPE_UNKNOWN,        KIV_JOYSTICKTYPE_DANCE_PAD,    KIV_JOYSTICKTYPE_UNKNOWN,
      KIV_JOYSTICKTYPE_WHEEL,          KIV_JOYSTICKTYPE_ARCADE_STICK, KIV_JOYSTICKTYPE_FLIGHT_STICK};
  return ByteView(kTypes)[identity[5]];
}

SerialText serialFromDigits(const HIDAPI_Device& device) {
  SerialText text{};
  if (device.serial.view().size() != 12) return text;
  const char* s = device.serial.get();
  std::snprintf(text.data(), text.size(), "%.2s-%.2s-%.2s-%.2s-%.2s-%.2s", s, s + 2, s + 4, s + 6, s + 8, s + 10);
  return text;
}

SerialText serialFromAddress(ByteView feature) {
  SerialText text{};
  std::snprintf(text.data(), text.size(), "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x", feature[6], feature[5], feature[4],
                feature[3], feature[2], feature[1]);
  return text;
}

bool hasGoodCrc(ByteView input) {
  return input.has(kCrcSize) && crcOf(kInputHeader, input) == input.le<uint32_t>(input.size() - kCrcSize);
}

void seal(std::span<uint8_t> output) { storeLE(output.last(kCrcSize).data(), crcOf(kOutputHeader, output)); }

EffectsReport frameEffects(const EffectsFrame& frame, ByteView effects, bool sealed) {
  EffectsReport report{.size = frame.size};
  const std::span bytes = std::span(report.buffer).first(frame.size);
  std::ranges::copy(frame.head, bytes.begin());
  std::ranges::copy(effects.sub(0, frame.size - frame.effects), bytes.begin() + frame.effects);
  if (sealed) seal(bytes);
  return report;
}

// After the id come 16-bit words: three gyroscope biases, its six limits, the two speeds at which it read those, and
// the accelerometer's six limits, read at +1 g and -1 g.
std::optional<Calibration> parseCalibration(ByteView feature, const CalibrationFormat& format) {
  constexpr float kUnitsPerTwoG = 2 * 8192;
  const auto word = [&](size_t index) -> int { return feature.le<int16_t>(1 + 2 * index); };
  const float speed_span = static_cast<float>(word(9) + word(10)) * format.units_per_degree;

  Calibration calibration;
  for (size_t axis = 0; axis < 3; ++axis) {
    const int bias = word(axis);
    const int plus = word(format.grouped ? 3 + axis : 3 + 2 * axis);
    const int minus = word(format.grouped ? 6 + axis : 4 + 2 * axis);
    const int span = format.span_about_bias ? std::abs(plus - bias) + std::abs(minus - bias) : plus - minus;
    const auto gyroscope = plausibleAxis(bias, speed_span, span, format.nominal_scale);

    const int up = word(11 + 2 * axis);
    const int down = word(12 + 2 * axis);
    const auto accelerometer = plausibleAxis(up - (up - down) / 2, kUnitsPerTwoG, up - down, 1);

    if (!gyroscope || !accelerometer) return std::nullopt;
    calibration.gyroscope[axis] = *gyroscope;
    calibration.accelerometer[axis] = *accelerometer;
  }
  return calibration;
}

std::array<float, 3> calibrated(ByteView readings, const SensorCalibration& calibration) {
  std::array<float, 3> values;
  for (size_t axis = 0; axis < values.size(); ++axis) {
    values[axis] =
        static_cast<float>(readings.le<int16_t>(2 * axis) - calibration[axis].bias) * calibration[axis].scale;
  }
  return values;
}

bool Pad::isSilent(uint32_t now) const {
  constexpr uint32_t kSilenceMs = 500;
  return hasElapsed(last_input_ticks, kSilenceMs, now);
}

Color Pad::lightBar(std::span<const Color> player_colors) const {
  return led.value_or(player_colors[static_cast<size_t>(std::max(player_index, 0)) % player_colors.size()]);
}

void Pad::reopen() {
  last_input_ticks = KIV_GetTicks();
  last_state = {};
  sensors_on = touchpad_on = false;
  player_index = joystick::playerIndexOf(joystick->instance_id);
  rumble_low = rumble_high = 0;
  led.reset();
}

void Pad::enterFullMode(float sensor_rate) {
  full_reports = true;
  touchpad_on = features.has_touchpad;
  if (features.has_touchpad) KIV_AddJoystickTouchpad(joystick, 2);
  if (features.has_sensors) {
    KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_GYROSCOPE, sensor_rate);
    KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER, sensor_rate);
  }
}

uint32_t capabilities(Pad& pad, KIV_Joystick*) {
  if (!pad.full_reports) return 0;
  return (pad.features.has_led ? KIV_JOYCAP_LED : 0) | (pad.features.has_rumble ? KIV_JOYCAP_RUMBLE : 0);
}

void postMainButtons(const Pad& pad, ByteView state, const StateLayout& layout) {
  static constexpr ButtonBit kFace[] = {
      {0, 0x10, Button::X}, {0, 0x20, Button::A}, {0, 0x40, Button::B}, {0, 0x80, Button::Y}};
  static constexpr ButtonBit kMiddle[] = {{1, 0x01, Button::LeftShoulder}, {1, 0x02, Button::RightShoulder},
                                          {1, 0x10, Button::Back},         {1, 0x20, Button::Start},
                                          {1, 0x40, Button::LeftStick},    {1, 0x80, Button::RightStick}};
  static constexpr ButtonBit kSystem[] = {{2, 0x01, Button::Guide}, {2, 0x02, kTouchpadButton}};

  const ByteView buttons = state.sub(layout.buttons);
  if (pad.last_state.differs(state, layout.buttons)) {
    postButtons(pad.joystick, buttons, kFace);
    postHat(pad.joystick, buttons[0] & 0x0F);
  }
  if (pad.last_state.differs(state, layout.buttons + 1)) postButtons(pad.joystick, buttons, kMiddle);
  if (pad.last_state.differs(state, layout.buttons + 2)) postButtons(pad.joystick, buttons, kSystem);
}

void postSticks(const Pad& pad, ByteView state) {
  static constexpr AxisByte kSticks[] = {{0, Axis::LeftX}, {1, Axis::LeftY}, {2, Axis::RightX}, {3, Axis::RightY}};
  postAxes(pad.joystick, state, kSticks);
}

// Pads with switches for triggers set only a button bit.
void postTriggers(const Pad& pad, ByteView state, const StateLayout& layout) {
  const auto value = [&](size_t side, uint8_t pressed_mask) {
    const uint8_t analog = state[layout.triggers + side];
    return analog == 0 ? axisFromSwitch(state[layout.buttons + 1] & pressed_mask) : axisFromByte(analog);
  };
  post(pad.joystick, Axis::LeftTrigger, value(0, 0x04));
  post(pad.joystick, Axis::RightTrigger, value(1, 0x08));
}

// A finger is a flag byte and two 12-bit coordinates.
void postFingers(const Pad& pad, ByteView fingers, float touchpad_height) {
  constexpr float kTouchpadWidth = 1920;
  if (!pad.touchpad_on || !fingers.has(kFingersSize)) return;
  for (int finger = 0; finger < 2; ++finger) {
    const auto bits = fingers.le<uint32_t>(4 * finger);
    const bool down = !(bits & 0x80);
    KIV_PostJoystickTouchpad(pad.joystick, 0, finger, down, static_cast<float>(bits >> 8 & 0xFFF) / kTouchpadWidth,
                             static_cast<float>(bits >> 20) / touchpad_height, down ? 1.0f : 0.0f);
  }
}

KIV_JoystickPowerLevel batteryLevel(uint8_t status) {
  return gradeBattery(status & 0x0F, {.low = 1, .medium = 3, .full = 8});
}

bool isStale(Pad& adapter, ByteView state, const AdapterProbe& probe) {
  if (!state.has(probe.state_size)) return false;
  const ByteView last = adapter.last_state.bytes();
  if (std::ranges::equal(state.sub(probe.counter, probe.counter_size), last.sub(probe.counter, probe.counter_size))) {
    return true;
  }
  if (!allZero(last.sub(probe.accelerometer, 6))) return false;
  adapter.last_state.store(state.sub(0, probe.state_size));
  return true;
}

void watchBluetooth(Pad& pad, bool reported, uint32_t now, const BluetoothWatch& watch) {
  if (reported) return reattachUnlessWired(pad.device);
  if (!pad.isSilent(now)) return;
  if (pad.full_reports) {
    std::array<uint8_t, kBluetoothReportSize> ping{};
    std::ranges::copy(watch.ping, ping.begin());
    queueReport(pad.device, ping);
  } else if (watch.silent_simple_pad_is_gone) {
    detachJoysticks(pad.device);
  }
  pad.last_input_ticks = now;
}

}  // namespace kiv::hidapi::playstation
