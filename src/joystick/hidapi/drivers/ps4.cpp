// PS4 pads over USB and Bluetooth, Sony's own and other makers', and the adapters that stand in for them.
#include <algorithm>
#include <array>
#include <numbers>
#include <utility>

#include "KIV_timer.h"
#include "base/hints.h"
#include "joystick/hidapi/drivers/playstation.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::playstation;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

// Turns input reports into joystick events and sends motor strengths and light colours back as
// output reports. InitDevice works out the connection and the features, then attaches a joystick,
// unless an adapter has no pad yet. UpdateDevice drains the waiting reports, lets stateOf drop
// those not to be believed, and passes the rest on while a joystick is open. Rumble, LED and
// player index calls store their values in the shared Context, and UpdateEffects sends them
// together. Sensors need full reports, which a hint, a raw effect or a full Bluetooth report can
// turn on.
constexpr usb::DeviceId kSonyAdapter = 0x054c'0ba0;
constexpr usb::DeviceId kThirdPartyAdapter = 0x3285'0d16;
constexpr usb::DeviceId kWiredVariant = 0x054c'05c5;  // Wired only, with sensors of its own.
constexpr usb::DeviceId kRazerOnBluetooth[] = {0x1532'1009, 0x1532'100a};
constexpr usb::DeviceId kWithoutEffects[] = {0x0e6f'0203, 0x0e6f'0207};

enum Feature : uint8_t { kUsbCalibration = 0x02, kBluetoothCalibration = 0x05, kAddress = 0x12 };

constexpr uint8_t kUsbInput = 0x01;
constexpr uint8_t kUsbOutput = 0x05;
constexpr uint8_t kFirstBluetoothReport = 0x11;
constexpr uint8_t kLastBluetoothReport = 0x19;

constexpr size_t kUsbInputSize = 64;
constexpr size_t kUsbOutputSize = 32;

// Offsets in a full state.
constexpr size_t kSensorTime = 9;
constexpr size_t kGyroscope = 12;
constexpr size_t kAccelerometer = 18;
constexpr size_t kBattery = 29;
constexpr size_t kAdapterStatus = 30;
constexpr size_t kFingers = 34;
constexpr size_t kStateSize = 42;

// Other makers' pads take the USB form on Bluetooth too.
constexpr EffectsFrame kUsbEffects = {{kUsbOutput, 0x07}, 4, kUsbOutputSize};
// The effects begin two bytes later than in the USB form: the motors are at 6 and 7 instead of 4
// and 5, with red, green and blue right behind them.
constexpr EffectsFrame kSonyBluetoothEffects = {{kFirstBluetoothReport, 0xC4, 0x00, 0x03}, 6, kBluetoothReportSize};
constexpr BluetoothWatch kBluetoothWatch = {.ping = {kFirstBluetoothReport, 0xC0}, .silent_simple_pad_is_gone = false};

// Tells isStale where the 2-byte counter and the accelerometer lie in a state. Only the
// third-party adapter is tested with it.
constexpr AdapterProbe kAdapterProbe = {
    .state_size = kStateSize, .counter = kSensorTime, .counter_size = 2, .accelerometer = kAccelerometer};

constexpr Color kPlayerColors[] = {{0, 0, 64}, {64, 0, 0}, {0, 64, 0}, {32, 0, 32}, {2, 1, 0}, {0, 1, 1}, {1, 1, 1}};

struct HIDAPI_DriverPS4_Context : Pad {
  bool sony_pad = false;
  bool third_party_adapter = false;
  // Up by one for a good CRC, stopping at 65535, and down by one for a bad one. At 0 a bad CRC
  // proves nothing.
  uint16_t good_crc_count = 0;

  // What one raw unit is worth, in degrees per second and in g.
  uint16_t gyro_numerator = 1;
  // With these defaults a raw gyroscope value of 160 is 10 degrees per second, and 8192 on the
  // accelerometer is 1 g. loadCalibration divides by both denominators, so neither may become 0.
  uint16_t gyro_denominator = 16;
  uint16_t accel_numerator = 1;
  uint16_t accel_denominator = 8192;
};

using Context = HIDAPI_DriverPS4_Context;

bool isFullBluetoothReport(ByteView report) {
  return report[0] >= kFirstBluetoothReport && report[0] <= kLastBluetoothReport;
}

int sendEffects(Context& pad, ByteView effects) {
  // Being on Bluetooth is not enough to pick the long frame. The connection is therefore passed to
  // frameEffects separately from the frame.
  const bool sony_on_bluetooth = pad.device.is_bluetooth && pad.sony_pad;
  const EffectsReport report =
      frameEffects(sony_on_bluetooth ? kSonyBluetoothEffects : kUsbEffects, effects, pad.device.is_bluetooth);
  return sendRumblePacket(pad.device, report.bytes());
}

int HIDAPI_DriverPS4_UpdateEffects(Context& pad) {
  if (!pad.takesEffects()) return kiv::unsupported();
  // A pad without a light bar gets black, so the block keeps its five bytes and their order.
  const auto [red, green, blue] = pad.features.has_led ? pad.lightBar(kPlayerColors) : Color{};
  const uint8_t effects[] = {pad.rumble_high, pad.rumble_low, red, green, blue};
  return sendEffects(pad, effects);
}

void HIDAPI_DriverPS4_EnableFullMode(Context& pad) {
  // Keeps the switch and its effects report from being repeated, as UpdateDevice calls this for
  // each full Bluetooth report. OpenJoystick has to clear the flag first, or nothing would happen
  // there.
  if (pad.full_reports) return;
  pad.enterFullMode(250);
  if (pad.has_effects) HIDAPI_DriverPS4_UpdateEffects(pad);
}

void onRumbleHint(Context& pad, const char* value) {
  // A false value does nothing: the hint can turn full mode on but not off again.
  if (KIV_HintValueToBool(value, false)) HIDAPI_DriverPS4_EnableFullMode(pad);
}

void postSensors(Context& pad, ByteView state) {
  // One tick is 16/3 microseconds, and multiplying first keeps the fraction until the end: 188
  // ticks give 3008 / 3 = 1002. A 16-bit counter wraps after about 350 ms, so its raw value could
  // not serve as a timestamp.
  const uint64_t timestamp_us = pad.sensor_clock.advanceTo(state.le<uint16_t>(kSensorTime)) * 16 / 3;
  postSensor(pad.joystick, KIV_SENSORTYPE_GYROSCOPE, timestamp_us,
             calibrated(state.sub(kGyroscope), pad.calibration.gyroscope));
  postSensor(pad.joystick, KIV_SENSORTYPE_ACCELEROMETER, timestamp_us,
             calibrated(state.sub(kAccelerometer), pad.calibration.accelerometer));
}

void HIDAPI_DriverPS4_HandleStatePacket(Context& pad, ByteView state) {
  constexpr float kTouchpadHeight = 920;
  constexpr uint8_t kOnCable = 0x10;
  postMainButtons(pad, state, kSimpleLayout);
  postSticks(pad, state);
  postTriggers(pad, state, kSimpleLayout);
  // A simple state ends before the sensors, battery and fingers, so it gives buttons, sticks and
  // triggers only. This one check covers all the offsets read below, as the fingers come last: 34
  // + 8 = 42.
  if (state.has(kStateSize)) {
    if (pad.device.is_bluetooth && pad.sony_pad) {
      const uint8_t status = state[kBattery];
      // The cable bit wins over the level: 0x18 is reported as wired, while 0x08 goes to
      // batteryLevel.
      KIV_PostJoystickBattery(pad.joystick, status & kOnCable ? KIV_JOYSTICKPOWER_WIRED : batteryLevel(status));
    }
    postFingers(pad, state.sub(kFingers), kTouchpadHeight);
    if (pad.sensors_on) postSensors(pad, state);
  }
  // Comes last, so that until then last_state still holds the previous report for comparison.
  pad.last_state.store(state.sub(0, kStateSize));
}

// Some clones never send a right CRC, so it counts only with pads that have shown that they can.
bool passesCrcTest(Context& pad, ByteView report) {
  constexpr uint16_t kTrusted = 3;
  if (hasGoodCrc(report.sub(0, kBluetoothReportSize))) {
    if (pad.good_crc_count < UINT16_MAX) ++pad.good_crc_count;
    return true;
  }
  // Each bad CRC also wears the count down, so a pad that stops sending right ones is believed
  // again after a while. After five good reports the bad ones bring the count to 4 and 3, which
  // are refused, and then to 2, which is accepted.
  return pad.good_crc_count == 0 || --pad.good_crc_count < kTrusted;
}

// The state in a report; empty when there is none to believe.
ByteView stateOf(Context& pad, ByteView report) {
  constexpr uint8_t kHasInput = 0x80;
  constexpr uint8_t kAdapterIsEmpty = 0x04;
  if (isFullBluetoothReport(report)) {
    // The CRC test stands last because it changes the count; reports that are too short or carry
    // no input must not touch it. The state starts after the report number and two more bytes.
    const bool good = report.has(kBluetoothReportSize) && (report[1] & kHasInput) && passesCrcTest(pad, report);
    return good ? report.sub(3) : ByteView();
  }
  if (report[0] != kUsbInput) return {};
  const ByteView state = report.sub(1);
  // Simple Bluetooth reports and full USB ones share the number 0x01, so the size has to tell them
  // apart. A simple state has no adapter status byte and must leave before that is read.
  if (state.size() == kSimpleStateSize) return state;
  if (pad.third_party_adapter && isStale(pad, state, kAdapterProbe)) return {};
  // The length is checked first, since the status byte at 30 may not exist in a shorter report.
  return report.has(kUsbInputSize) && !(state[kAdapterStatus] & kAdapterIsEmpty) ? state : ByteView();
}

// Only a pad on USB answers, and an adapter with a pad.
std::optional<SerialText> readAddress(HIDAPI_Device& device) {
  const auto feature = readFeature<64>(device, kAddress);
  // Byte 0 is the report number, so the address is in bytes 1 to 6. All zeros there count as no
  // address, as with an adapter that has no pad.
  if (!feature.bytes().has(kAddressFeatureSize) || allZero(feature.bytes().sub(1, 6))) return std::nullopt;
  return serialFromAddress(feature.bytes());
}

void watchAdapter(Context& pad, bool reported, uint32_t now) {
  if (!reported) {
    // One round without reports is not enough; the joystick goes only once the silence has lasted
    // long enough for isSilent.
    if (pad.isSilent(now)) detachJoysticks(pad.device);
  } else if (pad.device.joysticks.empty()) {
    // The serial is set before attaching, so that the new joystick starts out with the address of
    // the pad now connected. Without an answer the old serial stays.
    if (const auto address = readAddress(pad.device)) HIDAPI_SetDeviceSerial(pad.device, address->data());
    HIDAPI_AttachJoystick(pad.device);
  }
}

bool HIDAPI_DriverPS4_UpdateDevice(Context& pad) {
  const uint32_t now = KIV_GetTicks();
  bool reported = false;
  const bool alive = drainReports<128>(pad.device, [&](ByteView report) {
    const ByteView state = stateOf(pad, report);
    if (state.empty()) return;
    reported = true;
    pad.last_input_ticks = now;
    // Reports count as signs of life even with no joystick open. watchAdapter relies on that to
    // attach one in the first place.
    if (!pad.joystick) return;
    if (isFullBluetoothReport(report)) HIDAPI_DriverPS4_EnableFullMode(pad);
    HIDAPI_DriverPS4_HandleStatePacket(pad, state);
  });
  if (pad.device.is_bluetooth) watchBluetooth(pad, reported, now, kBluetoothWatch);
  if (pad.adapter) watchAdapter(pad, reported, now);
  // Reports read before the device failed still count, so the joystick stays for this round.
  if (!alive && !reported) detachJoysticks(pad.device);
  return alive;
}

bool HIDAPI_DriverPS4_IsSupportedDevice(const Candidate& device) {
  return device.controller_type == KIV_GAMECONTROLLERTYPE_PS4 ||
         (HIDAPI_IsThirdPartyPlayStationVendor(device.vendor, device.product) && mayBe(device, kPs4));
}

// Finds out how the pad is connected, and returns its serial.
SerialText probeConnection(Context& pad) {
  HIDAPI_Device& device = pad.device;
  const bool is_askable = pad.sony_pad && device.id() != kWiredVariant;
  const auto address = is_askable ? readAddress(device) : std::nullopt;
  // A Sony pad that gives no address is taken to be on Bluetooth. The adapter is exempt, since it
  // gives none while it is empty, and the wired variant is never asked.
  device.is_bluetooth = is_askable && !address && device.id() != kSonyAdapter;
  pad.full_reports = true;
  if (device.is_bluetooth) {
    const auto first = readReport<64>(device, kFirstReportTimeoutMs);
    // Over Bluetooth a pad may still be sending simple reports, so its first report decides.
    // OpenJoystick acts on the result.
    pad.full_reports = isFullBluetoothReport(first.bytes());
  }
  return address.value_or(serialFromDigits(device));
}

void takeFraction(ByteView fraction, uint16_t& numerator, uint16_t& denominator) {
  // Both halves are taken or neither. A zero below would make loadCalibration divide by zero, and
  // a zero above would silence the sensor.
  if (fraction.le<uint16_t>(0) == 0 || fraction.le<uint16_t>(2) == 0) return;
  numerator = fraction.le<uint16_t>(0);
  denominator = fraction.le<uint16_t>(2);
}

void probeFeatures(Context& pad) {
  HIDAPI_Device& device = pad.device;
  device.joystick_type = KIV_JOYSTICKTYPE_GAMECONTROLLER;
  if (pad.sony_pad) {
    pad.features = kSonyFeatures;
  } else if (const auto identity = identify(device, kPs4)) {
    pad.features = featuresOf(identity->bytes());
    device.joystick_type = joystickTypeOf(identity->bytes());
    takeFraction(identity->bytes().sub(10), pad.gyro_numerator, pad.gyro_denominator);
    takeFraction(identity->bytes().sub(14), pad.accel_numerator, pad.accel_denominator);
  } else if (device.vendor == usb::kRazer) {
    pad.features = {.has_rumble = true, .has_touchpad = true};
    // Corrects probeConnection, which asks only Sony pads and so left this one as wired.
    // probeFeatures must therefore run second.
    device.is_bluetooth = std::ranges::count(kRazerOnBluetooth, device.id()) > 0;
  }
  pad.has_effects =
      (pad.features.has_led || pad.features.has_rumble) && std::ranges::count(kWithoutEffects, device.id()) == 0;
}

bool HIDAPI_DriverPS4_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<Context>(device);
  if (!pad) return false;
  pad->sony_pad = device.vendor == usb::kSony;
  pad->third_party_adapter = device.id() == kThirdPartyAdapter;
  pad->adapter = device.id() == kSonyAdapter || pad->third_party_adapter;
  const SerialText serial = probeConnection(*pad);
  probeFeatures(*pad);
  pad->last_input_ticks = KIV_GetTicks();

  device.controller_type = KIV_GAMECONTROLLERTYPE_PS4;
  if (pad->sony_pad) HIDAPI_SetDeviceName(device, "PS4 Controller");
  HIDAPI_SetDeviceSerial(device, serial.data());
  const bool is_empty_adapter = pad->adapter && serial[0] == '\0';
  // Losing to a twin or being an empty adapter is no failure: the device is kept without a
  // joystick. Otherwise the result is that of attaching.
  return !winsOverTwin(device) || is_empty_adapter || HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverPS4_SetDevicePlayerIndex(Context& pad, KIV_JoystickID, int player_index) {
  if (!pad.joystick) return;
  pad.player_index = player_index;
  HIDAPI_DriverPS4_UpdateEffects(pad);
}

bool HIDAPI_DriverPS4_OpenJoystick(Context& pad, KIV_Joystick* joystick) {
  pad.reopen();
  // Sony pads soon report a level of their own. The others never do here, so their first value has
  // to last.
  const KIV_JoystickPowerLevel on_battery = pad.sony_pad ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_FULL;
  describe(joystick, kStandardButtons + (pad.features.has_touchpad ? 1 : 0),
           pad.device.is_bluetooth ? on_battery : KIV_JOYSTICKPOWER_WIRED);
  // Takes what probeConnection found and clears it, because EnableFullMode returns at once while
  // the flag is set. A pad in simple mode is left alone until the hint asks for more.
  if (std::exchange(pad.full_reports, false)) {
    HIDAPI_DriverPS4_EnableFullMode(pad);
  } else {
    pad.rumble_hint.start<onRumbleHint>(kPs4RumbleKey, pad);
  }
  return true;
}

int HIDAPI_DriverPS4_Rumble(Context& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  if (!pad.features.has_rumble) return kiv::unsupported();
  return setMotors(pad, highByte(low), highByte(high), [&] { return HIDAPI_DriverPS4_UpdateEffects(pad); });
}

constexpr auto HIDAPI_DriverPS4_GetCapabilities = capabilities;

int HIDAPI_DriverPS4_SetLED(Context& pad, KIV_Joystick*, uint8_t red, uint8_t green, uint8_t blue) {
  if (!pad.features.has_led) return kiv::unsupported();
  pad.led = {red, green, blue};
  return HIDAPI_DriverPS4_UpdateEffects(pad);
}

int HIDAPI_DriverPS4_SendEffect(Context& pad, KIV_Joystick*, const void* data, int size) {
  if (!pad.has_effects) return kiv::unsupported();
  const auto effects = effectBytes(data, size);
  if (!effects) return kiv::failed();
  // Comes before the caller's bytes, as the switch may send an effects report of its own, which
  // would otherwise override them.
  HIDAPI_DriverPS4_EnableFullMode(pad);
  return sendEffects(pad, *effects);
}

// A pad that is not ready answers with zeros.
std::optional<Calibration> readCalibration(HIDAPI_Device& device) {
  constexpr int kAttempts = 5;
  constexpr uint32_t kRetryMs = 2;
  const CalibrationFormat format = {.grouped = device.is_bluetooth || device.id() == kSonyAdapter,
                                    .span_about_bias = true,
                                    .units_per_degree = 16,
                                    .nominal_scale = 1};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    auto feature = readFeature<64>(device, kUsbCalibration);
    // On Bluetooth the USB report is read first and must have full length; the second one then
    // replaces it and is the one parsed.
    if (device.is_bluetooth && feature.bytes().has(kCalibrationSize)) {
      feature = readFeature<64>(device, kBluetoothCalibration);
    }
    // A short answer ends the attempts at once, while zeros are retried up to five times, 2 ms
    // apart.
    if (!feature.bytes().has(kCalibrationSize)) break;
    if (!allZero(feature.bytes().sub(1))) return parseCalibration(feature.bytes(), format);
    KIV_Delay(kRetryMs);
  }
  return std::nullopt;
}

// Leaves scales that give radians per second and m/s².
void loadCalibration(Context& pad) {
  // Starts from fresh values each time, since the loops below multiply the scales in place and
  // would otherwise add their factors again on every call.
  pad.calibration = (pad.sony_pad ? readCalibration(pad.device) : std::nullopt).value_or(Calibration{});
  const bool is_variant = pad.device.id() == kWiredVariant;
  const double degrees_per_second = static_cast<double>(pad.gyro_numerator) / pad.gyro_denominator;
  const double gravities = static_cast<double>(pad.accel_numerator) / pad.accel_denominator;
  for (AxisCalibration& axis : pad.calibration.gyroscope) {
    // With a scale of 1 and the default fraction, a raw 160 becomes 10 degrees per second, or
    // about 0.175 radians per second. The wired variant counts double, and its accelerometer also
    // has the opposite sign.
    axis.scale = static_cast<float>(axis.scale * degrees_per_second * std::numbers::pi / 180 * (is_variant ? 2 : 1));
  }
  for (AxisCalibration& axis : pad.calibration.accelerometer) {
    axis.scale = static_cast<float>(axis.scale * gravities * kStandardGravity * (is_variant ? -2 : 1));
  }
}

int HIDAPI_DriverPS4_SetSensorsEnabled(Context& pad, KIV_Joystick*, bool enabled) {
  // Simple reports carry no sensor data, so there would be nothing to post.
  if (!pad.full_reports) return kiv::unsupported();
  if (enabled) loadCalibration(pad);
  pad.sensors_on = enabled;
  pad.sensor_clock = {};
  return 0;
}

// The hint is bound to this pad, so it must not call back once the joystick is closed. It is
// cancelled even if OpenJoystick never started it.
void HIDAPI_DriverPS4_CloseJoystick(Context& pad, KIV_Joystick*) { pad.rumble_hint.cancel(); }

}  // namespace

// The first two functions take the device itself, as no Context exists before InitDevice has made
// one; kOnContext adapts the others.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverPS4 = {
    .keys = {"KIV_JOYSTICK_HIDAPI_PS4"},
    .IsSupportedDevice = HIDAPI_DriverPS4_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverPS4_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverPS4_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverPS4_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverPS4_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverPS4_Rumble>,
    .GetCapabilities = kOnContext<HIDAPI_DriverPS4_GetCapabilities>,
    .SetLED = kOnContext<HIDAPI_DriverPS4_SetLED>,
    .SendEffect = kOnContext<HIDAPI_DriverPS4_SendEffect>,
    .SetSensorsEnabled = kOnContext<HIDAPI_DriverPS4_SetSensorsEnabled>,
    .CloseJoystick = kOnContext<HIDAPI_DriverPS4_CloseJoystick>,
};
