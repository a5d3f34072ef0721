// Which device a joystick is: its GUID, its display name, its type, and whether it is wanted at all.
//
// GUIDs are the keys of stored mappings, so their layout is fixed; numbers are little-endian:
//
//   0 bus   2 CRC of the name   4 vendor   6 zero   8 product   10 zero   12 version   14 signature   15 driver data
//
// A device without both ids has the start of its name from byte 4 on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_joystick.h"

namespace kiv::joystick {

inline constexpr uint16_t kBusUsb = 0x03;
inline constexpr uint16_t kBusBluetooth = 0x05;
inline constexpr uint16_t kBusVirtual = 0xFF;

inline constexpr size_t kGuidVersionOffset = 12;
inline constexpr size_t kGuidSignatureOffset = 14;
inline constexpr size_t kGuidDriverDataOffset = 15;

inline constexpr uint8_t kHidapiSignature = 'h';
inline constexpr uint8_t kVirtualSignature = 'v';

// What a GUID does not hold is 0.
struct GuidInfo {
  uint16_t vendor = 0;
  uint16_t product = 0;
  uint16_t version = 0;
  uint16_t crc = 0;
};

GuidInfo decodeGuid(const KIV_JoystickGUID& guid);
uint8_t signatureOf(const KIV_JoystickGUID& guid);
uint8_t driverDataOf(const KIV_JoystickGUID& guid);
bool sameGuid(const KIV_JoystickGUID& a, const KIV_JoystickGUID& b);

}  // namespace kiv::joystick

// Either name may be null.
KIV_JoystickGUID KIV_MakeJoystickGUID(uint16_t bus, uint16_t vendor, uint16_t product, uint16_t version,
                                      const char* vendor_name, const char* product_name, uint8_t driver_signature,
                                      uint8_t driver_data);
void KIV_SetJoystickGUIDVersion(KIV_JoystickGUID* guid, uint16_t version);
void KIV_SetJoystickGUIDCRC(KIV_JoystickGUID* guid, uint16_t crc);

bool KIV_IsJoystickHIDAPIGUID(KIV_JoystickGUID guid);
bool KIV_IsJoystickVirtualGUID(KIV_JoystickGUID guid);
// Drivers of other platforms, whose GUIDs turn up in shared mapping files.
bool KIV_IsJoystickGUIDKindW(KIV_JoystickGUID guid);
bool KIV_IsJoystickGUIDKindR(KIV_JoystickGUID guid);

// Whether a mapping for another version of the same product may serve this GUID.
bool KIV_GUIDAllowsVersionlessMatch(KIV_JoystickGUID guid);

// A name fit to show, for the caller to KIV_free; null without memory. Either name may be null.
char* KIV_MakeJoystickName(uint16_t vendor, uint16_t product, const char* vendor_name, const char* product_name);

// These two read the device lists and need the joystick lock.
KIV_JoystickType KIV_JoystickTypeForGUID(KIV_JoystickGUID guid);
bool KIV_ShouldIgnoreJoystick(const char* name, KIV_JoystickGUID guid);
