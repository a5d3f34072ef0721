// Nintendo's pads share USB ids. Their HID drivers keep one of these numbers as the driver data of the GUID, where the
// mappings and the pairing of Joy-Cons look for it.
#pragma once

#include <cstdint>

// As the pad reports it; other values occur.
enum class HIDAPI_SwitchDeviceType : uint8_t {
  Unknown = 0,
  LeftJoyCon = 1,
  RightJoyCon = 2,
  Pro = 3,
  ProCompatible = 6,
  FirstHvc = 7,
  SecondHvc = 8,
  LeftNes = 9,
  RightNes = 10,
  Snes = 11,
  N64 = 12,
  Genesis = 13,
};

// Numbered clear of the Switch's types, so that the one byte tells them all apart.
enum class HIDAPI_WiiExtension : uint8_t { Unknown = 0, None = 0x80, Nunchuk = 0x81, Classic = 0x82, WiiUPro = 0x83 };
