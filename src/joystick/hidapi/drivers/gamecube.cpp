// Adapters for four GameCube pads, each of which is a joystick. Nintendo's reports all ports at once and tells which
// are in use. Others, in their PC mode, report one port at a time and have no rumble.
#include <algorithm>
#include <array>
#include <utility>

#include "KIV_log.h"
#include "base/hints.h"
#include "joystick/hidapi/device_driver.h"
#include "joystick/hidapi/driver_hint.h"
#include "joystick/hidapi/drivers/nintendo.h"

using namespace kiv::hidapi;
using kiv::ByteView;
namespace usb = kiv::usb;

namespace {

constexpr size_t kPorts = 4;
constexpr size_t kButtons = 12;

constexpr uint8_t kRumbleId = 0x11;
constexpr uint8_t kStartId = 0x13;
constexpr uint8_t kStateId = 0x21;
constexpr uint32_t kStartMs = 10;

constexpr size_t kPortBlockSize = 9;
// The id byte and one block for each port: 1 + 4 * 9 = 37 bytes.
constexpr size_t kStateSize = 1 + kPorts * kPortBlockSize;
constexpr size_t kPcStateSize = 10;

enum PortStatus : uint8_t { kPowered = 0x04, kWiredPad = 0x10, kWirelessPad = 0x20 };
// The values go into the rumble report as they are, so their order must not change.
enum MotorState : uint8_t { kCoast, kRun, kBrake };

// The buttons have numbers of their own, which the generated mapping knows: A, B, X, Y, left, right, down, up, start,
// Z, R and L.
struct Layout {
  std::array<uint8_t, kButtons> button_bits;  // In the 16 bits from byte 1.
  std::array<uint8_t, kStandardAxes> axis_bytes;
  bool flips_y;
};

constexpr Layout kNintendoLayout = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {3, 4, 5, 6, 7, 8}, false};
// Bits 8 to 15 lie in byte 2 of the report: button 7, up, has bit 12 here, which is bit 4 of that
// byte.
constexpr Layout kPcLayout = {{1, 2, 0, 3, 15, 13, 14, 12, 9, 7, 5, 4}, {3, 4, 6, 5, 7, 8}, true};

struct Port {
  // Negative while the port has no joystick; applyStatus tells a new pad from a known one by this.
  KIV_JoystickID id = -1;
  bool wireless = false;
  bool can_rumble = false;
  MotorState motor = kCoast;
  std::array<RunningRange, kStandardAxes> ranges;
};

struct HIDAPI_GameCubeContext : DriverContext {
  // Decided once by the vendor. It selects the report format and rules out rumble.
  bool pc_mode = device.vendor != usb::kNintendo;
  std::array<Port, kPorts> ports;
  Port* arriving = nullptr;  // Its joystick is being announced, so it does not know its id yet.
  // Set by Rumble and cleared by sendMotors, so changes to several ports between two updates share
  // one report.
  bool motors_changed = false;

  bool use_labels = true;
  bool use_brake = false;
  DriverHint labels_hint;
  DriverHint brake_hint;

  // A watcher may open a joystick in the middle of its announcement.
  Port* portOf(const KIV_Joystick* open) {
    Port* port = std::ranges::find(ports, open->instance_id, &Port::id);
    // Outside an announcement arriving is null, so an unknown joystick gives null and callers must
    // check for it.
    return port != ports.end() ? port : arriving;
  }
};

void HIDAPI_DriverGameCube_OnButtonLabelsHint(HIDAPI_GameCubeContext& adapter, const char* value) {
  adapter.use_labels = KIV_HintValueToBool(value, true);
}

void HIDAPI_DriverGameCube_OnRumbleBrakeHint(HIDAPI_GameCubeContext& adapter, const char* value) {
  // A null value leaves the setting as it was, which is off at the start.
  if (value) adapter.use_brake = KIV_HintValueToBool(value, false);
}

// Runs before each attach, so every pad plugged into a port starts from the same bounds, whatever
// the one before it left there.
void HIDAPI_DriverGameCube_ResetPort(Port& port) { port.ranges.fill({.min = 40, .max = 216}); }

bool attach(HIDAPI_GameCubeContext& adapter, Port& port) {
  HIDAPI_DriverGameCube_ResetPort(port);
  // Set only around the announcement, so that portOf can resolve a joystick that a watcher opens
  // before port.id can be relied on.
  adapter.arriving = &port;
  const bool attached = HIDAPI_AttachJoystick(adapter.device, &port.id);
  adapter.arriving = nullptr;
  return attached;
}

// Finds arrivals and departures by comparing the status with port.id. Status 0x14 is a wired pad
// with power, which can rumble; 0x10 is a wired pad without it, which cannot; 0x24 is a wireless
// pad, which cannot rumble even with power.
void applyStatus(HIDAPI_GameCubeContext& adapter, Port& port, uint8_t status) {
  port.wireless = status & kWirelessPad;
  port.can_rumble = !port.wireless && (status & kPowered);
  const bool occupied = status & (kWiredPad | kWirelessPad);
  if (occupied && port.id < 0) {
    attach(adapter, port);
  } else if (!occupied && port.id >= 0) {
    // The id is cleared before the call begins, so anything that runs during the detachment
    // already sees an empty port.
    HIDAPI_DetachJoystick(adapter.device, std::exchange(port.id, -1));
  }
}

// Serves both formats, since the buttons start at byte 1 in each. Byte 0, a status in one and a
// port number in the other, is left to the caller.
void postPort(const HIDAPI_GameCubeContext& adapter, Port& port, ByteView block, const Layout& layout) {
  KIV_Joystick* joystick = KIV_JoystickFromInstanceID(port.id);
  if (!joystick) return;
  const auto pressed = block.le<uint16_t>(1);
  for (uint8_t number = 0; number < kButtons; ++number) {
    // The bit is still looked up by the pad's own number; only the button it is posted as changes.
    // With labels in use, B's bit is posted as X and X's as B.
    const Button button = adapter.use_labels ? nintendo::swapBAndX(Button{number}) : Button{number};
    post(joystick, button, pressed >> layout.button_bits[number] & 1);
  }
  for (uint8_t number = 0; number < kStandardAxes; ++number) {
    const Axis axis{number};
    const uint8_t reading = block[layout.axis_bytes[number]];
    const bool flipped = layout.flips_y && (axis == Axis::LeftY || axis == Axis::RightY);
    // Flipping turns 0 into 255 and 255 into 0 before the range is applied, so the range is always
    // in terms of the flipped reading.
    post(joystick, axis, port.ranges[number].toAxis(flipped ? UINT8_MAX - reading : reading));
  }
}

void handleNintendoReport(HIDAPI_GameCubeContext& adapter, ByteView report) {
  if (!report.has(kStateSize) || report[0] != kStateId) return;
  kiv::ByteReader blocks(report.sub(1));
  for (Port& port : adapter.ports) {
    const ByteView block = blocks.take(kPortBlockSize);
    // The status comes first, so a pad that has just arrived has its joystick before its state is
    // posted, and one that has left is not posted to.
    applyStatus(adapter, port, block[0]);
    postPort(adapter, port, block, kNintendoLayout);
  }
}

void handlePcReport(HIDAPI_GameCubeContext& adapter, ByteView report) {
  const size_t number = report[0];
  if (report.size() != kPcStateSize || number < 1 || number > kPorts) return;
  // The report counts ports from 1, so port 4 is the last, at index 3.
  postPort(adapter, adapter.ports[number - 1], report, kPcLayout);
}

void sendMotors(HIDAPI_GameCubeContext& adapter) {
  if (!std::exchange(adapter.motors_changed, false)) return;
  std::array<uint8_t, 1 + kPorts> report = {kRumbleId};
  // One byte for each port in port order, so a change on one port also repeats the state of the
  // other three.
  std::ranges::transform(adapter.ports, report.begin() + 1, &Port::motor);
  HIDAPI_SendRumble(adapter.device, report);
}

bool HIDAPI_DriverGameCube_IsSupportedDevice(const Candidate& device) {
  return device.id() == usb::kGameCubeAdapter || device.id() == usb::kGameCubeAdapterClone1 ||
         device.id() == usb::kGameCubeAdapterClone2;
}

bool startNintendoAdapter(HIDAPI_GameCubeContext& adapter) {
  if (writeReport(adapter.device, {&kStartId, 1}) != 1) {
    KIV_LogDebug(KIV_LOGCATEGORY_INPUT, "HIDAPI_DriverGameCube_InitDevice(): Couldn't initialize WUP-028");
    return false;
  }
  KIV_Delay(kStartMs);
  // Handles the reports that are already waiting, so pads found in them are attached before
  // initialization ends.
  drainReports<kStateSize>(adapter.device, [&](ByteView report) { handleNintendoReport(adapter, report); });
  return true;
}

bool HIDAPI_DriverGameCube_InitDevice(HIDAPI_Device& device) {
  auto* adapter = makeContext<HIDAPI_GameCubeContext>(device);
  if (!adapter) return false;
  // Both hints are read before the first report is handled, because starting them calls their
  // handlers at once.
  adapter->brake_hint.start<HIDAPI_DriverGameCube_OnRumbleBrakeHint>("KIV_JOYSTICK_GAMECUBE_RUMBLE_BRAKE", *adapter);
  adapter->labels_hint.start<HIDAPI_DriverGameCube_OnButtonLabelsHint>(nintendo::kButtonLabelsKey, *adapter);
  HIDAPI_SetDeviceName(device, "Nintendo GameCube Controller");
  if (!adapter->pc_mode) return startNintendoAdapter(*adapter);
  // These reports do not say which ports are in use, so all four get a joystick at the start and
  // keep it. The first failure stops the rest and fails the initialization.
  return std::ranges::all_of(adapter->ports, [&](Port& port) { return attach(*adapter, port); });
}

int HIDAPI_DriverGameCube_GetDevicePlayerIndex(HIDAPI_GameCubeContext& adapter, KIV_JoystickID id) {
  const Port* port = std::ranges::find(adapter.ports, id, &Port::id);
  return port != adapter.ports.end() ? static_cast<int>(port - adapter.ports.begin()) : -1;
}

// An adapter that cannot be read any more is left to the next scan.
bool HIDAPI_DriverGameCube_UpdateDevice(HIDAPI_GameCubeContext& adapter) {
  // A watcher can cause an update in the middle of an announcement. Reading on then could attach a
  // second port and overwrite arriving while the first still needs it.
  if (adapter.arriving) return true;
  const auto handle = adapter.pc_mode ? handlePcReport : handleNintendoReport;
  drainReports<64>(adapter.device, [&](ByteView report) { handle(adapter, report); });
  sendMotors(adapter);
  return true;
}

bool HIDAPI_DriverGameCube_OpenJoystick(HIDAPI_GameCubeContext& adapter, KIV_Joystick* joystick) {
  const Port* port = adapter.portOf(joystick);
  if (!port) {
    kiv::fail("Couldn't find joystick");
    return false;
  }
  describe(joystick, kButtons, port->wireless ? KIV_JOYSTICKPOWER_UNKNOWN : KIV_JOYSTICKPOWER_WIRED);
  return true;
}

// The motor has one speed. With the brake in use, coasting stands in for the weaker motor of other pads.
MotorState motorState(uint16_t low, uint16_t high, bool use_brake) {
  if (!use_brake) return low || high ? kRun : kCoast;
  // With the brake in use, any low value runs the motor, a high value alone lets it coast, and
  // only two zeros brake it. Without it, two zeros coast.
  if (low) return kRun;
  return high ? kCoast : kBrake;
}

int HIDAPI_DriverGameCube_Rumble(HIDAPI_GameCubeContext& adapter, KIV_Joystick* joystick, uint16_t low, uint16_t high) {
  if (adapter.pc_mode) return kiv::unsupported();
  Port* port = adapter.portOf(joystick);
  if (!port) return kiv::fail("Couldn't find joystick");
  // Asked before can_rumble, which is false for wireless pads too; otherwise the error would blame
  // the cable.
  if (port->wireless) return kiv::fail("Nintendo GameCube WaveBird controllers do not support rumble");
  if (!port->can_rumble) return kiv::fail("Second USB cable for WUP-028 not connected");
  const MotorState state = motorState(low, high, adapter.use_brake);
  // Nothing is written here: the next update or close sends it. The |= keeps a change that another
  // port is still waiting to have sent, and an unchanged state causes no report.
  adapter.motors_changed |= std::exchange(port->motor, state) != state;
  return 0;
}

uint32_t HIDAPI_DriverGameCube_GetCapabilities(HIDAPI_GameCubeContext& adapter, KIV_Joystick* joystick) {
  const Port* port = adapter.portOf(joystick);
  // Follows the latest status, so the answer can change while the joystick is open, when the
  // adapter gains or loses its power cable.
  return port && port->can_rumble ? KIV_JOYCAP_RUMBLE : 0;
}

// Sends what Rumble left pending, so a stop requested just before closing does not depend on
// another update.
void HIDAPI_DriverGameCube_CloseJoystick(HIDAPI_GameCubeContext& adapter, KIV_Joystick*) { sendMotors(adapter); }

}  // namespace

constinit const HIDAPI_DeviceDriver HIDAPI_DriverGameCube = {
    .keys = {"KIV_JOYSTICK_HIDAPI_GAMECUBE"},
    .IsSupportedDevice = HIDAPI_DriverGameCube_IsSupportedDevice,
    .InitDevice = HIDAPI_DriverGameCube_InitDevice,
    .GetDevicePlayerIndex = kOnContext<HIDAPI_DriverGameCube_GetDevicePlayerIndex>,
    .UpdateDevice = kOnContext<HIDAPI_DriverGameCube_UpdateDevice>,
    .OpenJoystick = kOnContext<HIDAPI_DriverGameCube_OpenJoystick>,
    .Rumble = kOnContext<HIDAPI_DriverGameCube_Rumble>,
    .GetCapabilities = kOnContext<HIDAPI_DriverGameCube_GetCapabilities>,
    .CloseJoystick = kOnContext<HIDAPI_DriverGameCube_CloseJoystick>,
};
