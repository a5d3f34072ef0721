// Talking to a Wii Remote, and to its extensions through their registers.
#pragma once

#include <cstdint>
#include <optional>

#include "joystick/hidapi/drivers/nintendo.h"
#include "joystick/nintendo_models.h"

namespace kiv::hidapi::wii {

using Extension = HIDAPI_WiiExtension;
using nintendo::Write;

// An active Motion Plus takes the extension's place, and passes that one's data through in turns with its own.
enum class MotionPlusMode : uint8_t { Inactive = 0, Alone = 4, WithNunchuk = 5, WithClassic = 7 };

enum OutputId : uint8_t {
  kRumble = 0x10,
  kLeds = 0x11,
  kSetReportMode = 0x12,
  kAskStatus = 0x15,
  kWriteMemory = 0x16,
  kReadMemory = 0x17,
};

// A report mode goes by the id of the data reports that it brings.
enum InputId : uint8_t {
  kStatus = 0x20,
  kMemoryReply = 0x21,
  kAcknowledgement = 0x22,
  kFirstDataReport = 0x30,
  kButtonsOnly = 0x30,
  kButtonsAndExtension = 0x32,
  kButtonsMotionAndExtension = 0x35,
  kExtensionOnly = 0x3D,
  kLastDataReport = 0x3F,
};

// The identifier of the extension or of an active Motion Plus, and that of an inactive Motion Plus.
inline constexpr uint32_t kExtensionRegister = 0xA400FE;
inline constexpr uint32_t kMotionPlusRegister = 0xA600FE;

using Report = Reply<22>;

struct Link {
  HIDAPI_Device& device;
  bool rumbling = false;  // Every output report switches the motor.
};

// Whether the report has all that its kind must have. The others are to be dropped.
bool isWhole(ByteView report);

// Sets the motor's bit in its copy of the report.
bool HIDAPI_DriverWii_WriteOutput(const Link& link, ByteView report, Write how);
Report HIDAPI_DriverWii_ReadInput(const Link& link);

// Asks for the two bytes at an address. A direct request waits for the reply; that to a queued one comes as input.
std::optional<Report> HIDAPI_DriverWii_ReadMemory(const Link& link, uint32_t address, Write how);
bool HIDAPI_DriverWii_WriteMemory(const Link& link, uint32_t address, uint8_t value);

// Whether the report answers the read of an identifier, be it with an error.
bool isExtensionReply(ByteView report);
std::optional<uint16_t> HIDAPI_DriverWii_ParseExtensionReply(ByteView report);
std::optional<uint16_t> readIdentifier(const Link& link, uint32_t address);

Extension extensionOf(uint16_t identifier);
std::optional<MotionPlusMode> motionPlusOf(std::optional<uint16_t> identifier);  // None unless it is one.

// Makes the extension speak in the clear, and deactivates a Motion Plus.
void HIDAPI_DriverWii_InitExtension(const Link& link);
void activateMotionPlus(const Link& link, MotionPlusMode mode);
void deactivateMotionPlus(const Link& link);

}  // namespace kiv::hidapi::wii
