// Talking to a pad that speaks the Switch's protocol. Every question is repeated a few times until it is answered.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "joystick/hidapi/drivers/nintendo.h"
#include "joystick/nintendo_models.h"

namespace kiv::hidapi::nintendo {

using SwitchType = HIDAPI_SwitchDeviceType;

constexpr bool isJoyCon(SwitchType type) { return type == SwitchType::LeftJoyCon || type == SwitchType::RightJoyCon; }
constexpr bool isClassic(SwitchType type) { return type >= SwitchType::FirstHvc && type <= SwitchType::Genesis; }

// An input mode goes by the id of the reports that it brings.
enum SwitchReportId : uint8_t {
  kUnknownMode = 0x00,
  kSubcommandReply = 0x21,
  kFullState = 0x30,
  kFullStateWithExtras = 0x31,
  kSimpleState = 0x3F,
  kUsbReply = 0x81,
};

enum class UsbCommand : uint8_t { Status = 1, Handshake = 2, HighSpeed = 3, ForceUsb = 4 };

enum class Subcommand : uint8_t {
  DeviceInfo = 0x02,
  InputMode = 0x03,
  ReadFlash = 0x10,
  PlayerLights = 0x30,
  HomeLight = 0x38,
  MotionSensors = 0x40,
  Vibration = 0x48,
};

using SwitchReport = Reply<64>;

// What one motor is to do. Both always get the same.
using MotorBytes = std::array<uint8_t, 4>;
inline constexpr MotorBytes kMotorAtRest = {0x00, 0x01, 0x40, 0x40};

struct SwitchLink {
  HIDAPI_Device& device;
  Write writes = Write::Direct;
  uint8_t current_mode = kUnknownMode;  // The one that the pad was first seen in.
  uint8_t packet_counter = 0;
  MotorBytes motors = kMotorAtRest;  // They ride along with every subcommand.
};

struct SwitchIdentity {
  SwitchType type = SwitchType::Unknown;
  std::array<uint8_t, 6> address{};
};

SwitchReport HIDAPI_DriverSwitch_ReadInput(SwitchLink& link);

// ForceUsb has no answer; for the others it is awaited.
bool HIDAPI_DriverSwitch_SendUSBCommand(SwitchLink& link, UsbCommand command);

// Returns whether the pad has acknowledged it.
bool HIDAPI_DriverSwitch_SendSubcommand(SwitchLink& link, Subcommand id, ByteView data);
inline bool HIDAPI_DriverSwitch_SendSubcommand(SwitchLink& link, Subcommand id, uint8_t value) {
  return HIDAPI_DriverSwitch_SendSubcommand(link, id, {&value, 1});
}

bool sendMotors(SwitchLink& link);

// Fills `data`, which must fit in one report, or leaves it alone and returns false.
bool readFlash(SwitchLink& link, uint32_t address, std::span<uint8_t> data);

// Asks as over USB and then as over Bluetooth, and so also finds out how the device is connected.
SwitchIdentity identify(SwitchLink& link);

}  // namespace kiv::hidapi::nintendo
