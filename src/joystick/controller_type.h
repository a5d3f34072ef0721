// Which family and which model a controller is, going by its USB ids and its name.
#pragma once

#include <cstdint>

#include "KIV_gamecontroller.h"

// Finer than the family that applications see.
enum class KIV_ControllerKind : int32_t {
  Steam = 2,
  SteamV2 = 3,
  SteamDeck = 4,
  Unknown = 30,
  Xbox360 = 31,
  XboxOne = 32,
  Ps3 = 33,
  Ps4 = 34,
  Apple = 36,
  SwitchPro = 38,
  JoyConLeft = 39,
  JoyConRight = 40,
  JoyConPair = 41,
  ThirdPartySwitch = 42,
  Other = 43,
  SwitchInXboxMode = 44,
  Ps5 = 45,
  Ps4InXboxMode = 46,
};

// By the hint KIV_GAMECONTROLLERTYPE, or else the table of known devices.
KIV_ControllerKind KIV_GuessControllerKind(uint16_t vendor, uint16_t product);

// The table's name for the device, or null.
const char* KIV_GuessControllerName(uint16_t vendor, uint16_t product);

// `name` may be null. A pad in Xbox mode shows its own family `for_display`, but does not speak that family's protocol.
KIV_GameControllerType KIV_ControllerTypeForDevice(uint16_t vendor, uint16_t product, const char* name,
                                                   bool for_display);
KIV_GameControllerType KIV_ControllerTypeForGUID(KIV_JoystickGUID guid, const char* name);

bool KIV_IsJoystickXboxOneElite(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickXboxSeriesX(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickBluetoothXboxOne(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickDualSenseEdge(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickThirdPartySwitchPad(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickJoyConLeft(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickJoyConRight(uint16_t vendor, uint16_t product);
// A half in the charging grip, whose side only its name tells.
bool KIV_IsJoystickJoyConByName(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickJoyConPair(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickSteamVirtualGamepad(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickSteamController(uint16_t vendor, uint16_t product);
bool KIV_IsJoystickSteamDeck(uint16_t vendor, uint16_t product);
