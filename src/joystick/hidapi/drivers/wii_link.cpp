/*
 * Sends output reports to the remote, and reads and writes the registers behind its extension
 * port. A memory access builds a request, sends it and, when sent directly, blocks until a
 * matching reply comes or the time is up. Identifiers take the path from readIdentifier through
 * the reply parser to extensionOf or motionPlusOf, which turn the number into a type. No state is
 * kept here; the caller's Link supplies the device and the motor's state.
 */
#include "joystick/hidapi/drivers/wii_link.h"

#include <algorithm>
#include <array>

#include "base/support/failure.h"

namespace kiv::hidapi::wii {
namespace {

constexpr uint32_t kReplyTimeoutMs = 250;

constexpr uint32_t kResetRegister = 0xA400F0;
constexpr uint8_t kResetValue = 0x55;
constexpr uint32_t kEncryptionRegister = 0xA400FB;

constexpr uint8_t kTwoBytesRead = 0x10;  // A memory reply's count less one, above its error code.
// Stands for an empty port, so that an empty result can be kept for a read that failed.
constexpr uint16_t kNoExtension = 0x2E2E;

using Packet = std::array<uint8_t, 22>;

// The address shares a big-endian word with the space, so it must fit in 24 bits. 0xA400F0 is sent
// as 04 A4 00 F0; the bytes after it stay 0 for the caller to fill.
Packet memoryRequest(OutputId id, uint32_t address) {
  constexpr uint32_t kRegisterSpace = 0x04;
  Packet packet = {id};
  storeBE(&packet[1], kRegisterSpace << 24 | address);
  return packet;
}

std::optional<Report> HIDAPI_DriverWii_WaitForReply(const Link& link, InputId id, bool (*test)(ByteView) = nullptr) {
  const auto read = [&] { return HIDAPI_DriverWii_ReadInput(link); };
  // The order matters: the id and the size are checked first, so the test can read the fields of
  // its kind.
  const auto is_answer = [=](ByteView report) { return report[0] == id && isWhole(report) && (!test || test(report)); };
  auto reply = nintendo::awaitReport(link.device, kReplyTimeoutMs, read, is_answer);
  if (!reply) fail("Read timed out");
  return reply;
}

}  // namespace

bool isWhole(ByteView report) {
  switch (report[0]) {
    case kStatus: return report.has(7);
    // Two bytes read end at byte 7. An error needs no more than the address in bytes 4 and 5.
    case kMemoryReply: return report.has(report[3] == kTwoBytesRead ? 8 : 6);
    case kAcknowledgement: return report.has(5);
    // It has no button bytes, which the default case demands.
    case kExtensionOnly: return true;
    default: return report.has(3);
  }
}

// The report must have at least its id and at most 22 bytes. It goes out at its own length, not at
// that of the packet.
bool HIDAPI_DriverWii_WriteOutput(const Link& link, ByteView report, Write how) {
  Packet packet{};
  std::ranges::copy(report, packet.begin());
  // The bit is only ever added, so callers leave it clear. A memory request's 0x04 becomes 0x05
  // while the motor runs, which keeps the request from stopping it.
  if (link.rumbling) packet[1] |= 0x01;
  return nintendo::send(link.device, {packet.data(), report.size()}, how);
}

Report HIDAPI_DriverWii_ReadInput(const Link& link) { return nintendo::readBetweenWrites<22>(link.device); }

std::optional<Report> HIDAPI_DriverWii_ReadMemory(const Link& link, uint32_t address, Write how) {
  constexpr size_t kRequestSize = 7;
  Packet packet = memoryRequest(kReadMemory, address);
  storeBE<uint16_t>(&packet[5], 2);
  // An empty result has two meanings: the write failed, or the request was queued and nobody waits
  // here.
  if (!HIDAPI_DriverWii_WriteOutput(link, {packet.data(), kRequestSize}, how) || how == Write::Queued) {
    return std::nullopt;
  }
  return HIDAPI_DriverWii_WaitForReply(link, kMemoryReply);
}

bool HIDAPI_DriverWii_WriteMemory(const Link& link, uint32_t address, uint8_t value) {
  Packet packet = memoryRequest(kWriteMemory, address);
  // The count, one byte, is followed by the value. The whole packet of 22 bytes is sent, with
  // zeros for the unused data.
  packet[5] = 1;
  packet[6] = value;
  if (!HIDAPI_DriverWii_WriteOutput(link, packet, Write::Direct)) return false;
  const auto reply =
      HIDAPI_DriverWii_WaitForReply(link, kAcknowledgement, [](ByteView report) { return report[3] == kWriteMemory; });
  if (!reply) return false;
  const uint8_t error = reply->bytes()[4];
  if (error != 0) fail("Write memory failed: %d", error);
  return error == 0;
}

bool isExtensionReply(ByteView report) {
  if (report[0] != kMemoryReply) {
    fail("Unexpected extension response type");
    return false;
  }
  // The reply carries just the low half of the address. Both identifier registers end in 0x00FE,
  // so replies from either pass.
  if (report.be<uint16_t>(4) != static_cast<uint16_t>(kExtensionRegister)) {
    fail("Unexpected extension response address");
    return false;
  }
  return true;
}

std::optional<uint16_t> HIDAPI_DriverWii_ParseExtensionReply(ByteView report) {
  constexpr int kNothingThere = 7;
  if (!isExtensionReply(report)) return std::nullopt;
  if (report[3] == kTwoBytesRead) return report.be<uint16_t>(6);
  const int error = report[3] & 0x0F;
  // An empty port is a valid answer, not a failure: 0x17 in byte 3 has the error 7 in its low
  // half.
  if (error == kNothingThere) return kNoExtension;
  if (error != 0) {
    fail("Failed to read extension type: %d", error);
  } else {
    fail("Unexpected read length when reading extension type: %d", (report[3] >> 4) + 1);
  }
  return std::nullopt;
}

std::optional<uint16_t> readIdentifier(const Link& link, uint32_t address) {
  const auto reply = HIDAPI_DriverWii_ReadMemory(link, address, Write::Direct);
  return reply ? HIDAPI_DriverWii_ParseExtensionReply(reply->bytes()) : std::nullopt;
}

Extension extensionOf(uint16_t identifier) {
  switch (identifier) {
    case kNoExtension: return Extension::None;
    case 0x0000: return Extension::Nunchuk;
    case 0x0101: return Extension::Classic;
    case 0x0120: return Extension::WiiUPro;
    default: return Extension::Unknown;
  }
}

std::optional<MotionPlusMode> motionPlusOf(std::optional<uint16_t> identifier) {
  // The low half of the first byte is the mode and is masked out of the comparison. 0x0505 gives
  // WithNunchuk, and 0x0005 gives Inactive.
  if (!identifier || (*identifier & 0xF0FF) != 0x0005) return std::nullopt;
  return MotionPlusMode{highByte(*identifier)};
}

// The reset comes first, then the second write. Each waits for its acknowledgement, so a silent
// remote can hold the caller up for twice the timeout.
void HIDAPI_DriverWii_InitExtension(const Link& link) {
  HIDAPI_DriverWii_WriteMemory(link, kResetRegister, kResetValue);
  HIDAPI_DriverWii_WriteMemory(link, kEncryptionRegister, 0x00);
}

void activateMotionPlus(const Link& link, MotionPlusMode mode) {
  // The register that gives the identifier when read takes the mode when written, such as 5 for
  // WithNunchuk.
  HIDAPI_DriverWii_WriteMemory(link, kMotionPlusRegister, static_cast<uint8_t>(mode));
}

// The status report that this causes would pass for a change of the extension.
void deactivateMotionPlus(const Link& link) {
  HIDAPI_DriverWii_WriteMemory(link, kResetRegister, kResetValue);
  HIDAPI_DriverWii_WaitForReply(link, kStatus);
}

}  // namespace kiv::hidapi::wii
