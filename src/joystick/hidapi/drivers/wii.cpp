// The Wii Remote with its extensions, and the Wii U Pro Controller, which poses as one. The extension decides what the
// joystick looks like, so a change of it ends the joystick.
#include <optional>
#include <utility>

#include "KIV_log.h"
#include "base/hints.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/drivers/wii_input.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::wii;
using kiv::ByteView;

namespace {

constexpr const char* kPlayerLedKey = "KIV_JOYSTICK_HIDAPI_WII_PLAYER_LED";

constexpr kiv::usb::DeviceId kRemote = 0x057e'0306;
constexpr kiv::usb::DeviceId kRemotePlus = 0x057e'0330;  // The Wii U Pro Controller too.

constexpr uint32_t kMotionPlusCheckMs = 8000;
constexpr uint32_t kStatusRequestMs = 15 * 60 * 1000;

// Nothing announces an inactive Motion Plus, so it is looked for now and then. The logs show the numbers.
enum CheckStage { kIdle = 0, kAskedForActive = 1, kAskedForInactive = 2 };

// The state of one remote, made in InitDevice. The extension found there is kept when a joystick
// is opened, while the rest of the input state starts afresh.
struct HIDAPI_WiiContext : DriverContext {
  Link link{device};
  Input input;
  nintendo::Silence silence;
  kiv::RateLimit<kStatusRequestMs> status_requests;

  // Whether one was found when the joystick was opened, switched on or not. motionPlusIsActive()
  // tells whether it is in use.
  bool has_motion_plus = false;
  CheckStage check_stage = kIdle;
  // Empty when no check is planned, as after scheduling with an active Motion Plus.
  std::optional<uint32_t> next_check_ticks;

  int player_index = 0;
  bool player_led_on = false;
  DriverHint labels_hint;
  DriverHint player_led_hint;

  bool isWiiUPro() const { return input.extension == Extension::WiiUPro; }
  bool motionPlusIsActive() const { return input.motion_plus != MotionPlusMode::Inactive; }
};

void HIDAPI_DriverWii_UpdateLEDs(const HIDAPI_WiiContext& pad) {
  static constexpr uint8_t kPatterns[] = {0x10, 0x20, 0x40, 0x80, 0x30, 0x50, 0x90};
  constexpr uint8_t kAll = 0xF0;
  // A negative index becomes a huge one through the cast, so it gets the pattern for all LEDs, as
  // does any index from 7 up. Index 4 gives 0x30, the first two LEDs together.
  const auto player = static_cast<size_t>(pad.player_index);
  const uint8_t pattern = player < std::size(kPatterns) ? kPatterns[player] : kAll;
  const uint8_t report[] = {kLeds, pad.player_led_on ? pattern : uint8_t{0}};
  HIDAPI_DriverWii_WriteOutput(pad.link, report, Write::Queued);
}

// Writes to the remote only when the value changes. OpenJoystick sets player_led_on before it
// starts the hint, so a first call with the same value sends nothing.
void HIDAPI_DriverWii_OnPlayerLEDHint(HIDAPI_WiiContext& pad, const char* value) {
  const bool on = KIV_HintValueToBool(value, true);
  if (std::exchange(pad.player_led_on, on) != on) HIDAPI_DriverWii_UpdateLEDs(pad);
}

void HIDAPI_DriverWii_OnButtonLabelsHint(HIDAPI_WiiContext& pad, const char* value) {
  pad.input.use_labels = KIV_HintValueToBool(value, true);
}

// The order matters. A Wii U Pro Controller gets its own mode even with the sensors on, and the
// sensors come before the extension because their mode brings the extension's data as well. With
// the sensors off, an unknown extension gets buttons only.
InputId wantedReportMode(const Input& input) {
  if (input.extension == Extension::WiiUPro) return kExtensionOnly;
  if (input.sensors_on) return kButtonsMotionAndExtension;
  return input.extension == Extension::Nunchuk || input.extension == Extension::Classic ? kButtonsAndExtension
                                                                                        : kButtonsOnly;
}

void HIDAPI_DriverWii_ResetReportMode(const HIDAPI_WiiContext& pad) {
  // The silence test in UpdateDevice depends on this. A remote that reported only changes would
  // seem gone when nobody touches it.
  constexpr uint8_t kContinuously = 0x04;
  const uint8_t report[] = {kSetReportMode, kContinuously, wantedReportMode(pad.input)};
  HIDAPI_DriverWii_WriteOutput(pad.link, report, Write::Queued);
}

bool HIDAPI_DriverWii_IsSupportedDevice(const Candidate& device) {
  return device.id() == kRemote || device.id() == kRemotePlus;
}

// An active Motion Plus hides the extension behind it, so it is switched off for a moment.
void identifyExtension(HIDAPI_WiiContext& pad) {
  constexpr int kMostTries = 20;
  constexpr uint16_t kNotInitialised = 0xFFFF;
  std::optional<uint16_t> identifier;
  for (int tries = 0; tries < kMostTries && !identifier; ++tries) {
    identifier = readIdentifier(pad.link, kExtensionRegister);
  }
  // After 20 failed reads the extension keeps its initial value, and InitDevice goes on to name
  // and attach the joystick by that.
  if (!identifier) return;

  // The mode is taken from the first identifier, since the second one, read after the
  // initialisation, is to show the extension itself. It is needed below to switch the Motion Plus
  // on again.
  const auto mode = motionPlusOf(identifier);
  if (mode || identifier == kNotInitialised) {
    HIDAPI_DriverWii_InitExtension(pad.link);
    // If the second read fails, the first identifier has to do.
    identifier = readIdentifier(pad.link, kExtensionRegister).value_or(*identifier);
  }
  pad.input.extension = extensionOf(*identifier);
  pad.input.motion_plus = mode.value_or(MotionPlusMode::Inactive);
  if (pad.motionPlusIsActive()) activateMotionPlus(pad.link, pad.input.motion_plus);
}

const char* nameOf(Extension extension) {
  switch (extension) {
    case Extension::None: return "Nintendo Wii Remote";
    case Extension::Nunchuk: return "Nintendo Wii Remote with Nunchuk";
    case Extension::Classic: return "Nintendo Wii Remote with Classic Controller";
    case Extension::WiiUPro: return "Nintendo Wii U Pro Controller";
    default: return "Nintendo Wii Remote with Unknown Extension";
  }
}

bool HIDAPI_DriverWii_InitDevice(HIDAPI_Device& device) {
  auto* pad = makeContext<HIDAPI_WiiContext>(device);
  if (!pad) return false;
  // This must come first, because both the name and a byte of the GUID follow from the extension.
  // The same remote thus has one GUID alone and another with a Nunchuk.
  identifyExtension(*pad);
  HIDAPI_SetDeviceName(device, nameOf(pad->input.extension));
  device.guid.data[kiv::joystick::kGuidDriverDataOffset] = static_cast<uint8_t>(pad->input.extension);
  return HIDAPI_AttachJoystick(device);
}

void HIDAPI_DriverWii_SetDevicePlayerIndex(HIDAPI_WiiContext& pad, KIV_JoystickID, int player_index) {
  // Without an open joystick there is nothing to show. OpenJoystick looks up the index itself.
  if (!pad.joystick) return;
  pad.player_index = player_index;
  HIDAPI_DriverWii_UpdateLEDs(pad);
}

// An active one announces its leaving with a status report.
void scheduleMotionPlusCheck(HIDAPI_WiiContext& pad) {
  pad.next_check_ticks.reset();
  if (!pad.motionPlusIsActive()) pad.next_check_ticks = KIV_GetTicks() + kMotionPlusCheckMs;
}

// The read is only queued. Its answer arrives among the ordinary reports and goes to
// continueMotionPlusCheck, which needs the stage to know which register was asked. An active
// Motion Plus shows at the extension's register, an inactive one at its own. If no answer comes,
// the stage stays as it is until the next check overwrites it.
void askForMotionPlus(HIDAPI_WiiContext& pad, CheckStage stage) {
  HIDAPI_DriverWii_ReadMemory(pad.link, stage == kAskedForActive ? kExtensionRegister : kMotionPlusRegister,
                              Write::Queued);
  pad.check_stage = stage;
}

void continueMotionPlusCheck(HIDAPI_WiiContext& pad, ByteView reply) {
  // Other memory replies and acknowledgements end up here too, and must not move the check on.
  if (pad.check_stage == kIdle || !isExtensionReply(reply)) return;
  const bool found = motionPlusOf(HIDAPI_DriverWii_ParseExtensionReply(reply)).has_value();
  // Nothing active was found, so the second register is asked. Only a miss there as well counts as
  // a disconnection.
  if (!found && pad.check_stage == kAskedForActive) return askForMotionPlus(pad, kAskedForInactive);
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI Wii: Motion Plus %s (stage %d)\n", found ? "CONNECTED" : "DISCONNECTED",
               pad.check_stage);
  // The joystick got its sensors by the old answer, so UpdateDevice has to end it. A Motion Plus
  // that comes and one that goes are treated alike.
  if (found != pad.has_motion_plus) pad.input.extension_changed = true;
  pad.check_stage = kIdle;
}

// After a status report the remote sends no more data until it is asked again.
void handleStatus(HIDAPI_WiiContext& pad, ByteView report) {
  if (!pad.isWiiUPro()) {
    KIV_PostJoystickBattery(pad.joystick, gradeBattery(report[6], {.low = 14, .medium = 52, .full = 179}));
  }
  HIDAPI_DriverWii_ResetReportMode(pad);

  const bool plugged = report[3] & 0x02;
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI Wii: Status update, extension %s\n",
               plugged ? "CONNECTED" : "DISCONNECTED");
  // The plug bit is passed on as the state of the extension only while the Motion Plus is
  // inactive. With an active one it may be the Motion Plus that has left, so that is looked for
  // instead.
  if (!pad.motionPlusIsActive()) {
    pad.input.notePlugState(plugged);
  } else if (!pad.isWiiUPro()) {
    // askWhatIsDue runs at the end of the same update, so the check does not wait for the usual
    // eight seconds.
    pad.next_check_ticks = KIV_GetTicks();
  }
}

void handleData(HIDAPI_WiiContext& pad, ByteView report) {
  // A report in another mode is still parsed below. The request for the right mode is queued again
  // for each such report until the modes agree.
  if (const InputId wanted = wantedReportMode(pad.input); report[0] != wanted) {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI Wii: Resetting report mode to %d\n", wanted);
    HIDAPI_DriverWii_ResetReportMode(pad);
  }
  if (const auto record = recordOf(report)) {
    HIDAPI_DriverWii_HandleDataReport(pad.joystick, pad.input, *record);
  } else {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI Wii: Unsupported button data type %02x", report[0]);
  }
}

void handleReport(HIDAPI_WiiContext& pad, ByteView report) {
  const uint8_t id = report[0];
  if (id >= kFirstDataReport && id <= kLastDataReport) {
    handleData(pad, report);
  } else if (id == kStatus || id == kMemoryReply || id == kAcknowledgement) {
    // These reports carry the remote's buttons in bytes 1 and 2 as well. They are posted before
    // the rest is handled, so that a press that arrives with a status or a memory reply is not
    // lost.
    HIDAPI_DriverWii_HandleDataReport(pad.joystick, pad.input, {.buttons = report.sub(1, 2)});
    (id == kStatus ? handleStatus : continueMotionPlusCheck)(pad, report);
  } else {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI Wii: Unexpected input packet of type %x", id);
  }
}

void askWhatIsDue(HIDAPI_WiiContext& pad) {
  static constexpr uint8_t kStatusRequest[] = {kAskStatus, 0};
  // The next check is planned as soon as this one is asked for, so checks go on every eight
  // seconds while the Motion Plus is inactive. With an active one the plan is cleared, until a
  // status report sets it again.
  if (pad.next_check_ticks && kiv::ticksReached(KIV_GetTicks(), *pad.next_check_ticks)) {
    askForMotionPlus(pad, kAskedForActive);
    scheduleMotionPlusCheck(pad);
  }
  // The answer brings the battery level, and makes handleStatus set the report mode again.
  if (pad.status_requests.pass()) HIDAPI_DriverWii_WriteOutput(pad.link, kStatusRequest, Write::Queued);
}

bool HIDAPI_DriverWii_UpdateDevice(HIDAPI_WiiContext& pad) {
  if (pad.device.joysticks.empty()) return false;
  pad.silence.noteWrites(pad.device);
  Report report;
  // Takes in all reports that are waiting. The loop ends both when there are none left and when a
  // read fails, which failed() tells apart below.
  while ((report = HIDAPI_DriverWii_ReadInput(pad.link)).result > 0) {
    pad.silence.restart();
    // Without an open joystick reports are still read, so that they do not pile up, but they are
    // dropped.
    if (pad.joystick && isWhole(report.bytes())) handleReport(pad, report.bytes());
  }

  // Only an open remote has been asked to report all the time.
  const bool silent = pad.joystick && pad.silence.hasLasted(nintendo::kSilenceMs);
  const bool alive = !report.failed() && !silent;
  if (pad.joystick && !pad.isWiiUPro()) askWhatIsDue(pad);
  // A changed extension also ends the joystick, yet the result stays true, since the remote itself
  // still answers.
  if (!alive || pad.input.extension_changed) detachJoysticks(pad.device);
  return alive;
}

// Waits for its answers, unlike the checks during updates. The second register is read only if the
// first shows no active Motion Plus, because either one is enough to prove that it is there.
void findMotionPlus(HIDAPI_WiiContext& pad) {
  const auto active = motionPlusOf(readIdentifier(pad.link, kExtensionRegister));
  pad.input.motion_plus = active.value_or(MotionPlusMode::Inactive);
  pad.has_motion_plus = active || motionPlusOf(readIdentifier(pad.link, kMotionPlusRegister));
  scheduleMotionPlusCheck(pad);
}

void addSensors(const HIDAPI_WiiContext& pad, KIV_Joystick* joystick) {
  constexpr float kRate = 100;
  KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER, kRate);
  if (pad.input.extension == Extension::Nunchuk) {
    KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_ACCELEROMETER_LEFT, kRate);
  }
  // The gyroscope is part of the Motion Plus, so findMotionPlus must have run before the sensors
  // are added.
  if (pad.has_motion_plus) KIV_AddJoystickSensor(joystick, KIV_SENSORTYPE_GYROSCOPE, kRate);
}

bool HIDAPI_DriverWii_OpenJoystick(HIDAPI_WiiContext& pad, KIV_Joystick* joystick) {
  HIDAPI_DriverWii_InitExtension(pad.link);
  // Everything but the extension goes back to its default, including extension_changed, which
  // would otherwise end the new joystick at the first update. The sticks, the Motion Plus and the
  // button labels are written into this state, so their steps must follow.
  pad.input = {.extension = pad.input.extension};
  pad.input.resetSticks();
  pad.status_requests = {};
  pad.check_stage = kIdle;
  HIDAPI_DriverWii_ResetReportMode(pad);
  if (!pad.isWiiUPro()) findMotionPlus(pad);
  if (pad.input.remoteLeads()) addSensors(pad, joystick);

  pad.labels_hint.start<HIDAPI_DriverWii_OnButtonLabelsHint>(nintendo::kButtonLabelsKey, pad);
  pad.player_index = kiv::joystick::playerIndexOf(joystick->instance_id);
  pad.player_led_on = KIV_GetHintBoolean(kPlayerLedKey, KIV_TRUE);
  HIDAPI_DriverWii_UpdateLEDs(pad);
  pad.player_led_hint.start<HIDAPI_DriverWii_OnPlayerLEDHint>(kPlayerLedKey, pad);

  describe(joystick, pad.input.buttonCount(), KIV_JOYSTICKPOWER_UNKNOWN);
  // The questions above take time. Starting the clock here keeps that time from counting as
  // silence.
  pad.silence.restart();
  return true;
}

int HIDAPI_DriverWii_Rumble(HIDAPI_WiiContext& pad, KIV_Joystick*, uint16_t low, uint16_t high) {
  const bool on = low != 0 || high != 0;
  // The motor knows only on and off, so a change from one strength to another needs no packet.
  if (on == pad.link.rumbling) return 0;
  const uint8_t report[] = {kRumble, on};
  const bool queued = queueReport(pad.device, report);
  // Changed only once the report is queued, so that the same request can be made again after a
  // failure.
  if (queued) pad.link.rumbling = on;
  return rumbleResult(queued);
}

// With an active Motion Plus the extension's data comes through it, so the mode has to match what
// is plugged in behind. An unknown extension is treated like none.
MotionPlusMode motionPlusModeFor(Extension extension) {
  if (extension == Extension::Nunchuk) return MotionPlusMode::WithNunchuk;
  return extension == Extension::Classic ? MotionPlusMode::WithClassic : MotionPlusMode::Alone;
}

int HIDAPI_DriverWii_SetSensorsEnabled(HIDAPI_WiiContext& pad, KIV_Joystick*, bool enabled) {
  if (std::exchange(pad.input.sensors_on, enabled) == enabled) return 0;
  // Without a Motion Plus neither branch runs, and the change of report mode below is all that
  // switches the accelerometer's data on or off.
  if (pad.has_motion_plus && enabled) {
    pad.input.motion_plus = motionPlusModeFor(pad.input.extension);
    activateMotionPlus(pad.link, pad.input.motion_plus);
  } else if (pad.has_motion_plus) {
    pad.input.motion_plus = MotionPlusMode::Inactive;
    deactivateMotionPlus(pad.link);
  }
  // Must follow the change of sensors_on, from which the wanted mode is worked out. Going from off
  // to on with a Nunchuk replaces kButtonsAndExtension by kButtonsMotionAndExtension.
  HIDAPI_DriverWii_ResetReportMode(pad);
  return 0;
}

void HIDAPI_DriverWii_CloseJoystick(HIDAPI_WiiContext& pad, KIV_Joystick*) {
  // Both callbacks work on this context, and the one for the LEDs also writes to the remote.
  // Neither may run on behalf of a closed joystick.
  pad.labels_hint.cancel();
  pad.player_led_hint.cancel();
}

}  // namespace

// InitDevice takes the device itself because it is what creates the context. The entries wrapped
// in kOnContext work on that context, so they depend on its having succeeded.
constinit const HIDAPI_DeviceDriver HIDAPI_DriverWii = {
    .keys = {"KIV_JOYSTICK_HIDAPI_WII"},
    .follows_master_key = false,
    .IsSupportedDevice = HIDAPI_DriverWii_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverWii_InitDevice,
    .SetDevicePlayerIndex = kOnContext<HIDAPI_DriverWii_SetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverWii_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverWii_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverWii_Rumble>,
    .GetCapabilities = always<KIV_JOYCAP_RUMBLE>,
    .SetSensorsEnabled = kOnContext<HIDAPI_DriverWii_SetSensorsEnabled>,
    .CloseJoystick = kOnContext<HIDAPI_DriverWii_CloseJoystick>,
};
