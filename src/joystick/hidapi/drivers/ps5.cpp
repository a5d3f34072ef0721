// PS5 pads over USB and Bluetooth, Sony's own and other makers', and one adapter.
#include <algorithm>
#include <array>
#include <numbers>
#include <utility>

#include "KIV_timer.h"
#include "base/hints.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/drivers/playstation.h"
#include "joystick/hidapi/rumble.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::playstation;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

// Reads full and simple input reports into joystick events, and builds output reports for motors,
// light bar and player LEDs. UpdateDevice sorts the reports by number: Bluetooth ones must pass a
// CRC, while the others are told apart by size. Output goes through UpdateEffects, whose effect
// bits say what a report is about, and then through sendEffects, which may overwrite a report
// still waiting. On Bluetooth, light changes are held back until releaseHeldLights finds the pad
// ready. The Context carries the layout, firmware version and light state between these steps, and
// InitDevice must fill it before anything else runs.
constexpr const char* kRumbleKey = "KIV_JOYSTICK_HIDAPI_PS5_RUMBLE";
constexpr const char* kPlayerLedKey = "KIV_JOYSTICK_HIDAPI_PS5_PLAYER_LED";

// The first two have motors whatever their identity says; the Razers may give no identity.
constexpr usb::DeviceId kAdapter = 0x3285'0d18;
constexpr usb::DeviceId kAdapterSibling = 0x3285'0d19;
constexpr usb::DeviceId kRazerPad = 0x1532'100b;
constexpr usb::DeviceId kOtherRazerPad = 0x1532'100c;
constexpr usb::DeviceId kRazerArcadeStick = 0x1532'1012;

enum Feature : uint8_t { kCalibration = 0x05, kAddress = 0x09, kFirmware = 0x20 };

constexpr uint8_t kInput = 0x01;
constexpr uint8_t kUsbOutput = 0x02;
constexpr uint8_t kBluetoothReport = 0x31;
constexpr size_t kUsbInputSize = 64;
constexpr size_t kUsbOutputSize = 48;

// Offsets in a full state.
constexpr StateLayout kFullLayout = {7, 4};
// The extra buttons are in byte 9, so ten bytes are the least that the common part can read.
constexpr size_t kLeastFullState = 10;
constexpr size_t kGyroscope = 15;
constexpr size_t kAccelerometer = 21;
constexpr size_t kSensorTime = 27;
constexpr size_t kAltFingers = 31;
constexpr size_t kFingers = 32;
constexpr size_t kBattery = 52;

constexpr EffectsFrame kUsbEffects = {{kUsbOutput}, 1, kUsbOutputSize};
constexpr EffectsFrame kBluetoothEffects = {{kBluetoothReport, 0x02}, 2, kBluetoothReportSize};
constexpr BluetoothWatch kBluetoothWatch = {.ping = {kBluetoothReport, 0x02}, .silent_simple_pad_is_gone = true};

constexpr AdapterProbe kAdapterProbe = {
    .state_size = kAltFingers + kFingersSize, .counter = 11, .counter_size = 4, .accelerometer = kAccelerometer};

// The microphone button, then the four of the Edge.
constexpr ButtonBit kExtraButtons[] = {{9, 0x04, extraButton(1)},
                                       {9, 0x10, extraButton(2)},
                                       {9, 0x20, extraButton(3)},
                                       {9, 0x40, extraButton(4)},
                                       {9, 0x80, extraButton(5)}};

constexpr CalibrationFormat kCalibrationFormat = {
    .grouped = false, .span_about_bias = false, .units_per_degree = 1024, .nominal_scale = 64};
// A scale of 64 with 1024 units to a degree makes a raw unit worth 1/16 degree per second: a raw
// 160 becomes 10240, which postSensors divides to 10.
constexpr AxisCalibration kNominalGyroscopeAxis = {0, kCalibrationFormat.nominal_scale};
constexpr Calibration kNominalCalibration = {{kNominalGyroscopeAxis, kNominalGyroscopeAxis, kNominalGyroscopeAxis}};

constexpr Color kPlayerColors[] = {{0, 0, 64},  {64, 0, 0},  {0, 64, 0},  {32, 0, 32},
                                   {32, 16, 0}, {0, 16, 16}, {16, 16, 16}};

// What an effects report is about. Running motors are in every one.
enum Effect : unsigned {
  // These bits are the driver's own and are not sent; addRumble and addLights translate them into
  // the pad's flags.
  kRumbleStart = 0x01,
  kRumble = 0x02,
  kLightSetup = 0x04,
  kLightColor = 0x08,
  kPlayerLeds = 0x10,
  // Leaves out kLightSetup, which lets releaseHeldLights send the setup while these two are still
  // held back.
  kLights = kLightColor | kPlayerLeds,
};

// Sent byte for byte, so the order and sizes of the fields are the format. The two flag bytes must
// stay in front, because sendEffects reads them as one 16-bit number.
struct EffectsBlock {
  uint8_t rumble_flags;
  uint8_t light_flags;
  uint8_t high_motor;
  uint8_t low_motor;
  uint8_t for_applications[34];
  uint8_t more_flags;
  uint8_t unused[4];
  uint8_t player_leds;
  Color color;
};
// With the report number in front this fills the 48 bytes of a USB report exactly.
static_assert(sizeof(EffectsBlock) == 47);

// On Bluetooth the lights cannot be set during the first seconds of a connection.
enum class LedState { Untouched, HeldBack, Ready };

struct HIDAPI_DriverPS5_Context : Pad {
  bool alt_layout = false;  // Other makers' pads have a shorter timestamp and no battery level.
  // Stays 0 for a pad that the probe leaves in simple mode, and addRumble then treats it as old
  // firmware.
  uint16_t firmware_version = 0;
  bool player_led_on = false;
  // Matters on Bluetooth only. The first request for lights moves it to HeldBack, and
  // releaseHeldLights moves it to Ready; opening the joystick starts over.
  LedState led_state = LedState::Untouched;
  DriverHint player_led_hint;
};

using Context = HIDAPI_DriverPS5_Context;

// Takes the place of a waiting report only if that sets the same things.
int sendEffects(Context& pad, ByteView effects) {
  const EffectsFrame& frame = pad.device.is_bluetooth ? kBluetoothEffects : kUsbEffects;
  const EffectsReport report = frameEffects(frame, effects, pad.device.is_bluetooth);
  // The lock keeps the waiting report from being sent or replaced while it is compared and
  // overwritten. Each path from here on must release it: HIDAPI_SendRumbleAndUnlock does so
  // itself, the copy does it by hand.
  if (HIDAPI_LockRumble() < 0) return rumbleResult(false);
  HIDAPI_RumbleRequest* waiting = HIDAPI_GetPendingRumbleLocked(pad.device);
  const auto flags_of = [&frame](ByteView bytes) { return bytes.le<uint16_t>(frame.effects); };
  // A colour report has the flags 0x0400 and a player LED report 0x1000. Overwriting one with the
  // other would lose a change, so they queue up, while a second colour simply replaces the first.
  if (!waiting || waiting->size != report.size || flags_of(waiting->report()) != flags_of(report.bytes())) {
    return rumbleResult(HIDAPI_SendRumbleAndUnlock(pad.device, report.bytes()) >= 0);
  }
  std::ranges::copy(report.bytes(), waiting->data.begin());
  HIDAPI_UnlockRumble();
  return 0;
}

// Older firmware has another flag for rumble, and takes half the strengths.
void addRumble(const Context& pad, unsigned effects, EffectsBlock& block) {
  constexpr uint16_t kLastOldFirmware = 0x0223;
  constexpr uint8_t kOldStyle = 0x01;
  constexpr uint8_t kHasRumble = 0x02;
  constexpr uint8_t kNewStyle = 0x04;
  const uint8_t low = pad.rumble_low;
  const uint8_t high = pad.rumble_high;
  // kRumbleStart sets the flag even at strength zero. A stop comes as kRumble with both motors at
  // zero, so it leaves the block as it was, without any rumble flag.
  if (low || high || (effects & kRumbleStart)) block.rumble_flags |= kHasRumble;
  if (!low && !high) return;
  const bool is_old = pad.firmware_version <= kLastOldFirmware;
  // Whole-number halving: 255 becomes 127 on old firmware, and 1 becomes 0. Version 0x0223 still
  // counts as old, 0x0224 does not.
  block.low_motor = is_old ? low / 2 : low;
  block.high_motor = is_old ? high / 2 : high;
  if (is_old) {
    block.rumble_flags |= kOldStyle;
  } else {
    block.more_flags |= kNewStyle;
  }
}

void addLights(const Context& pad, unsigned effects, EffectsBlock& block) {
  constexpr uint8_t kHasColor = 0x04;
  constexpr uint8_t kSetUp = 0x08;
  constexpr uint8_t kHasPlayerLeds = 0x10;
  constexpr uint8_t kPatterns[] = {0x04, 0x0A, 0x15, 0x1B, 0x1F};
  constexpr uint8_t kLit = 0x20;
  if (pad.features.has_led && (effects & kLightSetup)) block.light_flags |= kSetUp;
  if (pad.features.has_led && (effects & kLightColor)) {
    block.light_flags |= kHasColor;
    block.color = pad.lightBar(kPlayerColors);
  }
  if (pad.features.has_player_leds && (effects & kPlayerLeds)) {
    // The flag is set even when no pattern follows, since a zero pattern is what turns the LEDs
    // off.
    block.light_flags |= kHasPlayerLeds;
    if (pad.player_led_on && pad.player_index >= 0) {
      // Five patterns repeat: player index 6 gives 6 % 5 = 1, so 0x0A | 0x20 = 0x2A. The check
      // above keeps a negative index from reaching the table.
      block.player_leds = kPatterns[pad.player_index % std::ssize(kPatterns)] | kLit;
    }
  }
}

int HIDAPI_DriverPS5_UpdateEffects(Context& pad, unsigned effects) {
  if (!pad.takesEffects()) return kiv::unsupported();
  // Only requests with kLightColor or kPlayerLeds wait. The caller is told of success, and nothing
  // needs to be queued, because the lights are rebuilt from the Context when they are released.
  if ((effects & kLights) && pad.device.is_bluetooth && pad.led_state != LedState::Ready) {
    pad.led_state = LedState::HeldBack;
    return 0;
  }
  EffectsBlock block{};
  if (pad.features.has_rumble) addRumble(pad, effects, block);
  addLights(pad, effects, block);
  return sendEffects(pad, {reinterpret_cast<const uint8_t*>(&block), sizeof block});
}

void releaseHeldLights(Context& pad) {
  // The clock counts three ticks to a microsecond, so this is 3.4 seconds.
  constexpr uint32_t kLightsReady = 10'200'000;  // By the sensor clock, which starts with the connection.
  if (pad.led_state != LedState::HeldBack) return;
  const bool has_clock = pad.features.has_sensors && !pad.alt_layout;
  // Pads without this clock do not wait for a time; their held lights go out with the next good
  // Bluetooth report. For the others handleFullState must have stored the new state first.
  if (has_clock && pad.last_state.bytes().le<uint32_t>(kSensorTime) < kLightsReady) return;
  HIDAPI_DriverPS5_UpdateEffects(pad, kLightSetup);
  // Must stand between the two calls: the setup passes while the lights are held back, but kLights
  // would just be held back again.
  pad.led_state = LedState::Ready;
  HIDAPI_DriverPS5_UpdateEffects(pad, kLights);
}

void HIDAPI_DriverPS5_EnableFullMode(Context& pad) {
  // Called for every good Bluetooth report, so all but the first call must end here.
  if (pad.full_reports) return;
  pad.enterFullMode(pad.device.is_bluetooth ? 1000 : 250);
  if (!pad.has_effects) return;
  HIDAPI_DriverPS5_UpdateEffects(pad, 0);  // Any report switches the pad over, but the lights may be held back.
  HIDAPI_DriverPS5_UpdateEffects(pad, kLights);
}

void onRumbleHint(Context& pad, const char* value) {
  if (KIV_HintValueToBool(value, false)) HIDAPI_DriverPS5_EnableFullMode(pad);
}

void onPlayerLedHint(Context& pad, const char* value) {
  const bool on = KIV_HintValueToBool(value, true);
  // Sends only on a change. OpenJoystick has already stored the hint's value, so being told the
  // same value again costs no report.
  if (std::exchange(pad.player_led_on, on) != on) HIDAPI_DriverPS5_UpdateEffects(pad, kPlayerLeds);
}

void postSensors(Context& pad, ByteView state) {
  constexpr float kUnitsPerG = 8192;
  // A full state may be as short as ten bytes. The timestamp lies behind both sensors, so if it
  // fits, they do too.
  if (!state.has(kSensorTime, pad.alt_layout ? sizeof(uint16_t) : sizeof(uint32_t))) return;
  // The short timestamp is already in microseconds and wraps after about 65 ms. The long one
  // counts thirds: 3,000,000 ticks are one second.
  const uint64_t timestamp_us = pad.alt_layout ? pad.sensor_clock.advanceTo(state.le<uint16_t>(kSensorTime))
                                               : pad.sensor_clock.advanceTo(state.le<uint32_t>(kSensorTime)) / 3;
  auto turn = calibrated(state.sub(kGyroscope), pad.calibration.gyroscope);
  for (float& value : turn) value = value / kCalibrationFormat.units_per_degree * std::numbers::pi_v<float> / 180;
  postSensor(pad.joystick, KIV_SENSORTYPE_GYROSCOPE, timestamp_us, turn);
  auto acceleration = calibrated(state.sub(kAccelerometer), pad.calibration.accelerometer);
  // A calibrated 8192 is 1 g, given out in m/s².
  for (float& value : acceleration) value = value / kUnitsPerG * kStandardGravity;
  postSensor(pad.joystick, KIV_SENSORTYPE_ACCELEROMETER, timestamp_us, acceleration);
}

void HIDAPI_DriverPS5_HandleStatePacketCommon(Context& pad, ByteView state) {
  postMainButtons(pad, state, kFullLayout);
  // Compares with the previous state, so callers must store the new one only after this function.
  postChangedButtons(pad.joystick, state, pad.last_state, kExtraButtons);
  postTriggers(pad, state, kFullLayout);
  postSticks(pad, state);
  if (pad.sensors_on) postSensors(pad, state);
}

void handleFullState(Context& pad, ByteView state) {
  constexpr float kTouchpadHeight = 1070;
  HIDAPI_DriverPS5_HandleStatePacketCommon(pad, state);
  postFingers(pad, state.sub(pad.alt_layout ? kAltFingers : kFingers), kTouchpadHeight);
  // Checked by itself because shorter states are let through. On a cable the level is ignored and
  // the pad counts as wired.
  if (!pad.alt_layout && state.has(kBattery, 1)) {
    KIV_PostJoystickBattery(pad.joystick,
                            pad.device.is_bluetooth ? batteryLevel(state[kBattery]) : KIV_JOYSTICKPOWER_WIRED);
  }
  pad.last_state.store(state);
}

void handleSimpleState(Context& pad, ByteView state) {
  postMainButtons(pad, state, kSimpleLayout);
  postTriggers(pad, state, kSimpleLayout);
  postSticks(pad, state);
  // A simple state can come in a report of full Bluetooth size; what follows it is not part of the
  // state.
  pad.last_state.store(state.sub(0, kSimpleStateSize));
}

// These two return whether the report came from a pad.
bool handleBluetoothReport(Context& pad, ByteView report) {
  constexpr size_t kHeaderSize = 2;
  // The length comes first, since the CRC needs its own bytes and the state is cut out by
  // subtracting them. Unlike with PS4 pads, a wrong CRC is never excused.
  if (!report.has(kHeaderSize + kCrcSize) || !hasGoodCrc(report)) return false;
  if (!pad.joystick) return true;
  HIDAPI_DriverPS5_EnableFullMode(pad);
  // One too short for a state still shows that the pad is there, and in full mode.
  const ByteView state = report.sub(kHeaderSize, report.size() - kHeaderSize - kCrcSize);
  if (state.has(kLeastFullState)) handleFullState(pad, state);
  // Runs after the state has been stored, because it reads the clock from there, and also when a
  // short report brought no state.
  releaseHeldLights(pad);
  return true;
}

bool handleInputReport(Context& pad, ByteView report) {
  const ByteView state = report.sub(1);
  // Size alone decides: a report of Bluetooth length under this number is simple too, although its
  // state would be long enough for a full one.
  const bool is_simple = state.size() == kSimpleStateSize || report.size() == kBluetoothReportSize;
  if (!is_simple && !state.has(kLeastFullState)) return false;
  // An adapter's stale state must not count as a report, or a pad that has gone would never seem
  // silent.
  if (pad.adapter && isStale(pad, state, kAdapterProbe)) return false;
  if (pad.joystick) (is_simple ? handleSimpleState : handleFullState)(pad, state);
  return true;
}

bool HIDAPI_DriverPS5_UpdateDevice(Context& pad) {
  HIDAPI_Device& device = pad.device;
  const uint32_t now = KIV_GetTicks();
  bool reported = false;
  const bool alive = drainReports<128>(device, [&](ByteView report) {
    // The handler runs for each report, as |= does not skip its right side once reported is true.
    if (report[0] == kBluetoothReport) reported |= handleBluetoothReport(pad, report);
    if (report[0] == kInput) reported |= handleInputReport(pad, report);
  });
  if (reported) pad.last_input_ticks = now;

  if (device.is_bluetooth) watchBluetooth(pad, reported, now, kBluetoothWatch);
  // InitDevice leaves an adapter without a joystick, so its first believable report attaches one
  // here.
  if (pad.adapter && reported && device.joysticks.empty()) HIDAPI_AttachJoystick(device);
  // A failed read detaches only if this round brought nothing, and silence alone detaches only
  // behind the adapter.
  if (!reported && (!alive || (pad.adapter && pad.isSilent(now)))) detachJoysticks(device);
  return alive;
}

bool HIDAPI_DriverPS5_IsSupportedDevice(const Candidate& device) {
  return device.controller_type == KIV_GAMECONTROLLERTYPE_PS5 ||
         (HIDAPI_IsThirdPartyPlayStationVendor(device.vendor, device.product) && mayBe(device, kPs5));
}

// Finds out how the pad is connected, and returns its serial.
SerialText probeConnection(Context& pad) {
  constexpr size_t kVersionOffset = 44;
  HIDAPI_Device& device = pad.device;
  const auto first = readReport<128>(device, kFirstReportTimeoutMs);
  // Only a first report of exactly 64 bytes means USB; any other size, or no report within the
  // timeout, counts as Bluetooth.
  device.is_bluetooth = first.bytes().size() != kUsbInputSize;
  // On Bluetooth either the pad already sends full reports or a hint asks for them. The PS5 hint
  // wins if set; otherwise the PS4 one decides, and without both the answer is no.
  pad.full_reports = !device.is_bluetooth || first.bytes()[0] == kBluetoothReport ||
                     KIV_GetHintBoolean(kRumbleKey, KIV_GetHintBoolean(kPs4RumbleKey, KIV_FALSE));
  // A pad left in simple mode is asked for neither address nor firmware version, so its serial
  // comes from the device.
  if (!pad.full_reports) return serialFromDigits(device);

  const auto address = readFeature<128>(device, kAddress);
  const auto firmware = readFeature<64>(device, kFirmware);
  pad.firmware_version = firmware.bytes().le<uint16_t>(kVersionOffset);
  return address.bytes().has(kAddressFeatureSize) ? serialFromAddress(address.bytes()) : serialFromDigits(device);
}

void probeFeatures(Context& pad) {
  HIDAPI_Device& device = pad.device;
  const usb::DeviceId id = device.id();
  device.joystick_type = KIV_JOYSTICKTYPE_GAMECONTROLLER;
  if (device.vendor == usb::kSony) {
    pad.features = kSonyFeatures;
  } else if (const auto identity = identify(device, kPs5)) {
    pad.features = featuresOf(identity->bytes());
    // Adds motors to what the identity says and never takes any away.
    pad.features.has_rumble |= id == kAdapter || id == kAdapterSibling;
    pad.alt_layout = true;
    const KIV_JoystickType type = joystickTypeOf(identity->bytes());
    device.joystick_type = type == KIV_JOYSTICKTYPE_DANCE_PAD ? KIV_JOYSTICKTYPE_UNKNOWN : type;  // None on the PS5.
  } else if (id == kRazerPad || id == kOtherRazerPad || id == kRazerArcadeStick) {
    // Reached only when the pad gave no identity. Neither motors nor lights are listed, so
    // has_effects ends up false.
    pad.features = {.has_sensors = id != kRazerArcadeStick, .has_touchpad = true};
    pad.alt_layout = true;
    if (id == kRazerArcadeStick) device.joystick_type = KIV_JOYSTICKTYPE_ARCADE_STICK;
  }
  pad.has_effects = pad.features.has_led || pad.features.has_rumble || pad.features.has_player_leds;
}

bool isEdge(const HIDAPI_Device& device) { return KIV_IsJoystickDualSenseEdge(device.vendor, device.product); }

bool HIDAPI_DriverPS5_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<Context>(device);
  if (!pad) return false;
  pad->adapter = device.id() == kAdapter;
  // Set before anything can fail, so that sensors have usable scales even if the calibration is
  // never read.
  pad->calibration = kNominalCalibration;
  const SerialText serial = probeConnection(*pad);
  probeFeatures(*pad);
  pad->last_input_ticks = KIV_GetTicks();

  device.controller_type = KIV_GAMECONTROLLERTYPE_PS5;
  if (device.vendor == usb::kSony) {
    HIDAPI_SetDeviceName(device,
                         isEdge(device) ? "DualSense Edge Wireless Controller" : "DualSense Wireless Controller");
  }
  HIDAPI_SetDeviceSerial(device, serial.data());
  // The adapter succeeds without a joystick, which UpdateDevice attaches later. A device that
  // loses to its twin is also kept without one.
  return pad->adapter || !winsOverTwin(device) || HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverPS5_SetDevicePlayerIndex(Context& pad, KIV_JoystickID, int player_index) {
  if (!pad.joystick) return;
  pad.player_index = player_index;
  // Both the colour and the LED pattern depend on the player, so both are sent again.
  HIDAPI_DriverPS5_UpdateEffects(pad, kLights);
}

bool HIDAPI_DriverPS5_OpenJoystick(Context& pad, KIV_Joystick* joystick) {
  pad.reopen();
  // Must come before EnableFullMode, whose light request starts the wait on Bluetooth.
  pad.led_state = LedState::Untouched;
  // Read before full mode is turned on, as the first light report already needs it.
  pad.player_led_on = KIV_GetHintBoolean(kPlayerLedKey, KIV_TRUE);
  // The touchpad button and the microphone button make two; the Edge has four more.
  const int extra_buttons = isEdge(pad.device) ? 6 : pad.features.has_touchpad ? 2 : 0;
  describe(joystick, kStandardButtons + extra_buttons,
           pad.device.is_bluetooth ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_WIRED);
  joystick->firmware_version = pad.firmware_version;
  // The flag is cleared while it is read, or EnableFullMode would return without doing anything.
  if (std::exchange(pad.full_reports, false)) {
    HIDAPI_DriverPS5_EnableFullMode(pad);
  } else {
    pad.rumble_hint.start<onRumbleHint>(kRumbleKey, pad);
  }
  pad.player_led_hint.start<onPlayerLedHint>(kPlayerLedKey, pad);
  return true;
}

int HIDAPI_DriverPS5_Rumble(Context& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  if (!pad.features.has_rumble) return kiv::unsupported();
  // Starting from rest, a report with the rumble flag and zero strengths goes first. It has to be
  // sent before setMotors stores the new values, since addRumble takes the strengths from the pad.
  if (pad.rumble_low == 0 && pad.rumble_high == 0) HIDAPI_DriverPS5_UpdateEffects(pad, kRumbleStart);
  return setMotors(pad, highByte(low), highByte(high), [&] { return HIDAPI_DriverPS5_UpdateEffects(pad, kRumble); });
}

constexpr auto HIDAPI_DriverPS5_GetCapabilities = capabilities;

int HIDAPI_DriverPS5_SetLED(Context& pad, KIV_Joystick*, uint8_t red, uint8_t green, uint8_t blue) {
  if (!pad.features.has_led) return kiv::unsupported();
  // Stored before sending, so a colour set while the lights are held back can still go out when
  // they are released.
  pad.led = {red, green, blue};
  return HIDAPI_DriverPS5_UpdateEffects(pad, kLightColor);
}

int HIDAPI_DriverPS5_SendEffect(Context& pad, KIV_Joystick*, const void* data, int size) {
  if (!pad.has_effects) return kiv::unsupported();
  const auto effects = effectBytes(data, size);
  if (!effects) return kiv::failed();
  HIDAPI_DriverPS5_EnableFullMode(pad);
  // The caller's bytes skip UpdateEffects, so lights in them are not held back. Their first two
  // bytes serve as the flags that sendEffects compares.
  return sendEffects(pad, *effects);
}

int HIDAPI_DriverPS5_SetSensorsEnabled(Context& pad, KIV_Joystick*, bool enabled) {
  if (!pad.full_reports) return kiv::unsupported();
  if (enabled) {
    const auto feature = readFeature<64>(pad.device, kCalibration);
    if (feature.bytes().has(kCalibrationSize)) {
      // An answer that cannot be parsed gives the nominal values, while a short one leaves the
      // present calibration in place.
      pad.calibration = parseCalibration(feature.bytes(), kCalibrationFormat).value_or(kNominalCalibration);
    }
  }
  pad.sensors_on = enabled;
  // Starts the sensor time afresh, so that the ticks passed while the sensors were off are not
  // counted on.
  pad.sensor_clock = {};
  return 0;
}

void HIDAPI_DriverPS5_CloseJoystick(Context& pad, KIV_Joystick*) {
  pad.rumble_hint.cancel();
  pad.player_led_hint.cancel();
}

}  // namespace

// constinit has the table filled in at compile time, so it is ready before any code runs that
// looks for drivers.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverPS5 = {
    .keys = {"KIV_JOYSTICK_HIDAPI_PS5"},
    .IsSupportedDevice = HIDAPI_DriverPS5_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverPS5_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverPS5_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverPS5_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverPS5_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverPS5_Rumble>,
    .GetCapabilities = kOnContext<HIDAPI_DriverPS5_GetCapabilities>,
    .SetLED = kOnContext<HIDAPI_DriverPS5_SetLED>,
    .SendEffect = kOnContext<HIDAPI_DriverPS5_SendEffect>,
    .SetSensorsEnabled = kOnContext<HIDAPI_DriverPS5_SetSensorsEnabled>,
    .CloseJoystick = kOnContext<HIDAPI_DriverPS5_CloseJoystick>,
};
