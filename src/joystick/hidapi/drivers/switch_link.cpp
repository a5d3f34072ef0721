/*
 * Builds the packets for a Switch pad and matches each question with its reply. Commands that need
 * an answer share one loop, which writes a packet, waits for a report that passes a test, and
 * writes a new packet when none came. Subcommand and motor packets both draw on the link's counter
 * and motor bytes, so the motors keep their state whichever kind goes out. identify() settles the
 * Bluetooth flag that decides the packet size, so it belongs before the other calls.
 */
#include "joystick/hidapi/drivers/switch_link.h"

namespace kiv::hidapi::nintendo {
namespace {

enum OutputId : uint8_t { kSubcommandPacket = 0x01, kRumblePacket = 0x10, kUsbPacket = 0x80 };

constexpr size_t kBluetoothPacketSize = 49;
constexpr size_t kUsbPacketSize = 64;
using Packet = std::array<uint8_t, kUsbPacketSize>;

constexpr uint32_t kReplyTimeoutMs = 100;

// Where the data starts, after the subcommand's id.
constexpr size_t kPacketData = 11;
// Of the bytes before it, 13 holds the acknowledgement and 14 the id of the subcommand that is
// answered.
constexpr size_t kReplyData = 15;

// The halves in the charging grip often miss a packet.
int writeAttempts(const HIDAPI_Device& device) { return device.id() == usb::kJoyConGrip ? 20 : 5; }

// Over Bluetooth the last 15 bytes of the array are left out, so a subcommand has room for 49 - 11
// = 38 bytes of data there.
bool HIDAPI_DriverSwitch_WritePacket(SwitchLink& link, const Packet& packet) {
  return send(link.device, {packet.data(), link.device.is_bluetooth ? kBluetoothPacketSize : kUsbPacketSize},
              link.writes);
}

// The counter wraps from 15 to 0. The same four motor bytes fill bytes 2 to 5 and 6 to 9, which
// leaves byte 10 for a subcommand's id.
Packet packetWithMotors(SwitchLink& link, OutputId id) {
  Packet packet = {id, link.packet_counter};
  link.packet_counter = (link.packet_counter + 1) & 0x0F;
  std::ranges::copy(link.motors, std::ranges::copy(link.motors, packet.begin() + 2).out);
  return packet;
}

// The packet is made anew for each attempt, so a repeated subcommand carries the next counter
// value. A failed write uses up an attempt without waiting. With 100 ms for each answer, a silent
// pad can hold up the caller for about half a second, or two seconds in the grip.
template <class MakePacket, class Test>
std::optional<SwitchReport> ask(SwitchLink& link, MakePacket make_packet, Test is_answer) {
  // Reading this way also notes the input mode from state reports that come in while an answer is
  // awaited.
  const auto read = [&] { return HIDAPI_DriverSwitch_ReadInput(link); };
  for (int attempts = writeAttempts(link.device); attempts > 0; --attempts) {
    if (!HIDAPI_DriverSwitch_WritePacket(link, make_packet())) continue;
    if (auto reply = awaitReport(link.device, kReplyTimeoutMs, read, is_answer)) return reply;
  }
  return std::nullopt;
}

Packet usbPacket(UsbCommand command) { return {kUsbPacket, static_cast<uint8_t>(command)}; }

std::optional<SwitchReport> askUsb(SwitchLink& link, UsbCommand command, size_t reply_size) {
  const auto is_answer = [=](ByteView reply) {
    return reply.has(reply_size) && reply[0] == kUsbReply && UsbCommand{reply[1]} == command;
  };
  return ask(
      link, [=] { return usbPacket(command); }, is_answer);
}

// The reply must bring `reply_size` bytes of data, of which the first repeat `echo`.
std::optional<SwitchReport> askSubcommand(SwitchLink& link, Subcommand id, ByteView data, size_t reply_size = 0,
                                          ByteView echo = {}) {
  constexpr uint8_t kAcknowledged = 0x80;
  const auto make_packet = [&] {
    Packet packet = packetWithMotors(link, kSubcommandPacket);
    packet[kPacketData - 1] = static_cast<uint8_t>(id);
    std::ranges::copy(data, packet.begin() + kPacketData);
    return packet;
  };
  // The length is tested first, because the other tests read up to the end of the echo. An empty
  // echo matches any reply.
  return ask(link, make_packet, [&](ByteView reply) {
    return reply.has(kReplyData, reply_size) && reply[0] == kSubcommandReply && (reply[13] & kAcknowledged) &&
           Subcommand{reply[14]} == id && std::ranges::equal(reply.sub(kReplyData, echo.size()), echo);
  });
}

// A half in the grip that reports no type is told by its interface: 1 is the left one, any other
// the right one.
SwitchType correctedType(const HIDAPI_Device& device, uint8_t reported) {
  const SwitchType type{reported};
  if (type == SwitchType::Unknown && device.id() == usb::kJoyConGrip) {
    return device.interface_number == 1 ? SwitchType::LeftJoyCon : SwitchType::RightJoyCon;
  }
  return type == SwitchType::Pro && device.product == static_cast<uint16_t>(usb::kOnlineN64) ? SwitchType::N64 : type;
}

}  // namespace

SwitchReport HIDAPI_DriverSwitch_ReadInput(SwitchLink& link) {
  const SwitchReport report = readBetweenWrites<64>(link.device);
  const uint8_t id = report.bytes()[0];
  // The first state report settles the mode, and later ones leave it alone. Replies to subcommands
  // say nothing about it.
  if (link.current_mode == kUnknownMode && (id == kFullState || id == kFullStateWithExtras || id == kSimpleState)) {
    link.current_mode = id;
  }
  return report;
}

bool HIDAPI_DriverSwitch_SendUSBCommand(SwitchLink& link, UsbCommand command) {
  if (command != UsbCommand::ForceUsb) return askUsb(link, command, 2).has_value();
  for (int attempts = writeAttempts(link.device); attempts > 0; --attempts) {
    if (HIDAPI_DriverSwitch_WritePacket(link, usbPacket(command))) return true;
  }
  return false;
}

bool HIDAPI_DriverSwitch_SendSubcommand(SwitchLink& link, Subcommand id, ByteView data) {
  return askSubcommand(link, id, data).has_value();
}

bool sendMotors(SwitchLink& link) {
  return HIDAPI_DriverSwitch_WritePacket(link, packetWithMotors(link, kRumblePacket));
}

// The address in the reply tells it from a late one to an earlier read.
bool readFlash(SwitchLink& link, uint32_t address, std::span<uint8_t> data) {
  // The address goes lowest byte first, then the count: 16 bytes from 0x1234 are asked for as 34
  // 12 00 00 10.
  std::array<uint8_t, sizeof address + 1> range{};
  storeLE(range.data(), address);
  range.back() = static_cast<uint8_t>(data.size());
  // The reply repeats these five bytes ahead of the data, which therefore starts at byte 20. A
  // report of 64 bytes has room for 44 bytes of it.
  const auto reply =
      askSubcommand(link, Subcommand::ReadFlash, range, range.size() + data.size(), {range.data(), sizeof address});
  if (reply) std::ranges::copy(reply->bytes().sub(kReplyData + range.size(), data.size()), data.begin());
  return reply.has_value();
}

SwitchIdentity identify(SwitchLink& link) {
  using Address = decltype(SwitchIdentity::address);
  // The six bytes of the address start at 4 in both answers, but over USB that counts from the
  // start of the report, and for the subcommand from the start of its data.
  constexpr size_t kIdentitySize = 10;
  SwitchIdentity identity;
  link.device.is_bluetooth = false;
  if (const auto reply = askUsb(link, UsbCommand::Status, kIdentitySize)) {
    identity.type = correctedType(link.device, reply->bytes()[3]);
    identity.address = reply->bytes().le<Address>(4);
    // The answer to DeviceInfo below is taken in the order it comes. Turning this one round gives
    // a pad the same address over either connection.
    std::ranges::reverse(identity.address);
    return identity;
  }

  // Reached when all USB attempts have failed. If this question fails too, the type stays Unknown,
  // the address zero and the flag true.
  link.device.is_bluetooth = true;
  if (const auto reply = askSubcommand(link, Subcommand::DeviceInfo, {}, kIdentitySize)) {
    const ByteView info = reply->bytes().sub(kReplyData);
    identity.type = correctedType(link.device, info[2]);
    identity.address = info.le<Address>(4);
  }
  return identity;
}

}  // namespace kiv::hidapi::nintendo
