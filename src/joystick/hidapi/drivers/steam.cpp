// The Steam Controller over Bluetooth, where messages in both directions travel in segments.
#include <algorithm>
#include <array>
#include <utility>

#include "KIV_log.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/drivers/steam_input.h"
#include "joystick/hidapi/reports.h"

using namespace kiv::hidapi;
using namespace kiv::hidapi::valve;
using kiv::ByteView;

namespace {

// A segment is the report id, a byte of flags with its number, and the payload.
constexpr uint8_t kSegmentId = 0x03;
constexpr size_t kSegmentHeaderSize = 2;
constexpr size_t kPayloadSize = 18;
constexpr size_t kSegmentSize = kSegmentHeaderSize + kPayloadSize;
enum SegmentFlags : uint8_t { kNumberBits = 0x07, kLastSegment = 0x40, kHasData = 0x80 };

constexpr uint8_t kAskAttributes[] = {kGetAttributes, 0};
constexpr uint8_t kClearMappings[] = {kClearDigitalMappings, 0};
constexpr uint8_t kRestoreMappings[] = {kRestoreDigitalMappings, 0};
constexpr uint8_t kLoadDefaults[] = {kLoadDefaultSettings, 0, 0};
// clang-format off
constexpr uint8_t kOpenSettings[] = {kSetSettings, 12,
                                     kPacketVersion, 2, 0,
                                     kLeftPadMode, kPadPlain, 0,
                                     kRightPadMode, kPadPlain, 0,
                                     kMouseSmoothing, 0, 0};
// clang-format on
constexpr uint8_t kCloseSettings[] = {kSetSettings, 3, kRightPadMode, kPadAsMouse, 0};

struct Reassembly {
  std::array<uint8_t, (kNumberBits + 1) * kPayloadSize> buffer{};
  size_t expected_number = 0;
};

struct Session {
  bool sensors_on = false;
  uint32_t interval_us = 9000;
  uint64_t timestamp_us = 0;
  Reassembly reassembly;
  SteamInput input;
};

struct HIDAPI_SteamControllerContext : DriverContext, Session {};

// Returns the result of the last segment.
int HIDAPI_DriverSteam_SendFeatureCommand(HIDAPI_Device& device, ByteView command) {
  int result = -1;
  kiv::ByteReader rest(command);
  for (uint8_t number = 0; rest.remaining() > 0; ++number) {
    std::array<uint8_t, kSegmentSize> segment = {kSegmentId};
    std::ranges::copy(rest.take(kPayloadSize), segment.begin() + kSegmentHeaderSize);
    segment[1] = number | kHasData | (rest.remaining() == 0 ? kLastSegment : 0);
    result = sendFeature(device, segment);
  }
  return result;
}

void logBadSegment(ByteView segment) {
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "Bad segment size! %d\n", static_cast<int>(segment.size()));
  for (const uint8_t byte : segment) KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "%02x ", byte);
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "\n");
}

// The message that the segment completes, or nothing. One that is cut or out of turn drops what came before it.
ByteView HIDAPI_DriverSteam_ReassembleSegments(Reassembly& reassembly, ByteView segment) {
  if (segment[0] != kSegmentId) return {};
  if (segment.size() != kSegmentSize) {
    logBadSegment(segment);
    reassembly.expected_number = 0;
    return {};
  }
  if (!(segment[1] & kHasData)) return {};

  const size_t number = segment[1] & kNumberBits;
  if (number != std::exchange(reassembly.expected_number, 0) && number != 0) return {};
  std::ranges::copy(segment.sub(kSegmentHeaderSize), reassembly.buffer.begin() + number * kPayloadSize);
  if (segment[1] & kLastSegment) return {reassembly.buffer.data(), (number + 1) * kPayloadSize};
  reassembly.expected_number = number + 1;
  return {};
}

// Empty when the controller does not come up with one.
ByteView readAnswer(HIDAPI_SteamControllerContext& pad) {
  constexpr size_t kLongestAnswer = 64;
  constexpr int kMostFailures = 7;  // In a row.
  constexpr int kMostReads = 64;
  int failures = 0;
  for (int reads = 0; reads < kMostReads && failures <= kMostFailures; ++reads) {
    const auto reply = readFeature<kSegmentSize>(pad.device, kSegmentId);
    const ByteView segment = reply.bytes();
    const ByteView answer = HIDAPI_DriverSteam_ReassembleSegments(pad.reassembly, segment);
    if (!answer.empty() && answer.size() <= kLongestAnswer) return answer;
    failures = segment.size() > kSegmentHeaderSize && (segment[1] & kHasData) ? 0 : failures + 1;
  }
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "Could not get a full ble packet after %d retries\n", failures);
  return {};
}

bool sendOrLog(HIDAPI_Device& device, ByteView command, const char* name) {
  if (HIDAPI_DriverSteam_SendFeatureCommand(device, command) >= 0) return true;
  KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "%s failed for controller %p\n", name, static_cast<void*>(device.handle.get()));
  return false;
}

// The answer repeats the command, and has a count of bytes and then each attribute's id and 32-bit value.
bool readAttributes(HIDAPI_SteamControllerContext& pad) {
  constexpr size_t kRecordSize = 5;
  constexpr uint8_t kIntervalAttribute = 11;
  if (!sendOrLog(pad.device, kAskAttributes, "GET_ATTRIBUTES_VALUES")) return false;
  const ByteView answer = readAnswer(pad);
  if (answer[0] != kGetAttributes || !answer.has(answer[1])) {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "Bad GET_ATTRIBUTES_VALUES response for controller %p\n",
                 static_cast<void*>(pad.device.handle.get()));
    return false;
  }
  for (ByteView records = answer.sub(2, answer[1]); records.has(kRecordSize); records = records.sub(kRecordSize)) {
    if (records[0] == kIntervalAttribute) pad.interval_us = records.le<uint32_t>(1);
  }
  return true;
}

void handleReport(HIDAPI_SteamControllerContext& pad, ByteView report) {
  const ByteView message = HIDAPI_DriverSteam_ReassembleSegments(pad.reassembly, report);
  if (message.empty() || !pad.input.apply(message)) return;
  pad.input.postControls(pad.joystick);
  if (!pad.sensors_on) return;
  pad.timestamp_us += pad.interval_us;
  pad.input.postMotion(pad.joystick, pad.timestamp_us);
}

bool HIDAPI_DriverSteam_IsSupportedDevice(const Candidate& device) {
  return KIV_IsJoystickSteamController(device.vendor, device.product);
}

bool HIDAPI_DriverSteam_InitDevice(HIDAPI_Device& device) {
  if (!makeContext<HIDAPI_SteamControllerContext>(device)) return false;
  HIDAPI_SetDeviceName(device, "Steam Controller");
  return HIDAPI_AttachJoystick(device);
}

bool HIDAPI_DriverSteam_UpdateDevice(HIDAPI_SteamControllerContext& pad) {
  if (pad.device.joysticks.empty()) return false;
  const bool alive = drainReports<128>(pad.device, [&](ByteView report) {
    if (pad.joystick) handleReport(pad, report);
  });
  if (!alive && pad.joystick) detachJoysticks(pad.device);
  return alive;
}

bool HIDAPI_DriverSteam_OpenJoystick(HIDAPI_SteamControllerContext& pad, KIV_Joystick* joystick) {
  static_cast<Session&>(pad) = {};
  if (!readAttributes(pad) || !sendOrLog(pad.device, kClearMappings, "CLEAR_DIGITAL_MAPPINGS") ||
      !sendOrLog(pad.device, kLoadDefaults, "LOAD_DEFAULT_SETTINGS") ||
      !sendOrLog(pad.device, kOpenSettings, "SET_SETTINGS")) {
    kiv::fail("Couldn't reset controller");
    return false;
  }
  describe(joystick, SteamInput::kButtons, KIV_JOYSTICKPOWER_UNKNOWN);
  addSensors(joystick, pad.interval_us);
  return true;
}

int HIDAPI_DriverSteam_SetSensorsEnabled(HIDAPI_SteamControllerContext& pad, KIV_Joystick*, bool enabled) {
  constexpr uint8_t kRawReadings = 0x18;
  const uint8_t settings[] = {kSetSettings, 3, kMotionMode, enabled ? kRawReadings : uint8_t{0}, 0};
  if (HIDAPI_DriverSteam_SendFeatureCommand(pad.device, settings) < 0) {
    return kiv::fail("Couldn't write feature report");
  }
  pad.sensors_on = enabled;
  return 0;
}

void HIDAPI_DriverSteam_CloseJoystick(HIDAPI_Device& device, KIV_Joystick*) {
  HIDAPI_DriverSteam_SendFeatureCommand(device, kRestoreMappings);
  HIDAPI_DriverSteam_SendFeatureCommand(device, kLoadDefaults);
  HIDAPI_DriverSteam_SendFeatureCommand(device, kCloseSettings);
}

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverSteam = {
    .keys = {"KIV_JOYSTICK_HIDAPI_STEAM"},
    .follows_master_key = false,
    .IsSupportedDevice = HIDAPI_DriverSteam_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverSteam_InitDevice,
    .UpdateDevice = kOnContext<HIDAPI_DriverSteam_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverSteam_OpenJoystick>,
    .SetSensorsEnabled = kOnContext<HIDAPI_DriverSteam_SetSensorsEnabled>,
    .CloseJoystick = HIDAPI_DriverSteam_CloseJoystick,
};
