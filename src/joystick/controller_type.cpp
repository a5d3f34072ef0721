/*
 * Turns a vendor id, product id and name, or a whole GUID, into a fine kind and from there into
 * the coarser family. The kind comes from the user's hint if it has an entry for the device, and
 * otherwise from a binary search of the known devices. The family is settled by a few special ids
 * first, and by the kind for the rest; a GUID takes the same path and falls back to its signature
 * byte. Of the yes-or-no questions at the end, those that compare ids ignore the hint, while those
 * that ask for the kind follow it.
 */
#include "joystick/controller_type.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "base/hints.h"
#include "base/support/text.h"
#include "joystick/driver.h"
#include "joystick/identity.h"
#include "joystick/known_controllers.h"
#include "joystick/usb_ids.h"

using namespace kiv::joystick;
namespace usb = kiv::usb;
using Kind = KIV_ControllerKind;

namespace {

struct KindName {
  std::string_view name;
  Kind kind;
};

// Matched as prefixes, so "SteamDeck" in the hint gives Kind::Steam. Kinds without a row here,
// such as ThirdPartySwitch or JoyConLeft, cannot be chosen through the hint.
constexpr KindName kKindNames[] = {
    {"Xbox360", Kind::Xbox360}, {"XboxOne", Kind::XboxOne},     {"PS3", Kind::Ps3},     {"PS4", Kind::Ps4},
    {"PS5", Kind::Ps5},         {"SwitchPro", Kind::SwitchPro}, {"Steam", Kind::Steam},
};

// The table has to stay sorted by ascending id, or the binary search misses rows. An id holds the
// vendor in its upper 16 bits and the product in its lower: 0x045e and 0x028e make 0x045e028e. The
// result points into the table itself.
const KnownController* findKnown(uint16_t vendor, uint16_t product) {
  const usb::DeviceId id = usb::deviceId(vendor, product);
  const std::span<const KnownController> table = knownControllers();
  const auto row = std::ranges::lower_bound(table, id, {}, &KnownController::id);
  // lower_bound gives the first row that is not below the id, which may be a different device or
  // the end, so both are ruled out before the row is used.
  return row != table.end() && row->id == id ? &*row : nullptr;
}

// `text` runs on to the end of the whole hint, not just of one entry, which is why names are
// compared as prefixes: "PS4,0x054c/0x0ce6=PS5" yields Ps4. The long form "k_eControllerType_PS4"
// works too, but that prefix must match in case, unlike the name after it.
Kind kindNamed(std::string_view text) {
  constexpr std::string_view kPrefix = "k_eControllerType_";
  if (text.starts_with(kPrefix)) text.remove_prefix(kPrefix.size());
  for (const auto& [name, kind] : kKindNames) {
    if (kiv::startsWithIgnoringCase(text, name)) return kind;
  }
  // The caller still counts this as an override, so an entry with an unlisted name makes the
  // device Unknown instead of sending it to the table.
  return Kind::Unknown;
}

// The hint holds entries like "0x045e/0x028e=PS4".
std::optional<Kind> overriddenKind(uint16_t vendor, uint16_t product) {
  const kiv::HintValue overrides("KIV_GAMECONTROLLERTYPE");
  // strstr must not be given a null pointer.
  if (!overrides.get()) return std::nullopt;
  // The ids may be written all in lower case or all in upper case. A mixed key such as
  // "0x045E/0x028e=" matches neither pass. If both spellings are present, the lower-case one wins
  // wherever it stands.
  for (const bool upper_case : {false, true}) {
    // Four hex digits hold any 16-bit id, so the key is always 14 characters and the array has
    // room for its terminator.
    char key[sizeof "0x0000/0x0000="];
    std::snprintf(key, sizeof key, upper_case ? "0x%.4X/0x%.4X=" : "0x%.4x/0x%.4x=", vendor, product);
    // The first match counts when a key is repeated, and the kind's name starts right behind the
    // "=".
    if (const char* entry = std::strstr(overrides.get(), key)) return kindNamed(entry + std::strlen(key));
  }
  return std::nullopt;
}

// Kinds with no family of their own, among them Steam, Apple and the JoyCon kinds, end in the
// default. The JoyCon families are instead picked by id in KIV_ControllerTypeForDevice.
KIV_GameControllerType familyOf(Kind kind, bool for_display) {
  switch (kind) {
    case Kind::Xbox360: return KIV_GAMECONTROLLERTYPE_XBOX360;
    case Kind::XboxOne: return KIV_GAMECONTROLLERTYPE_XBOXONE;
    case Kind::Ps3: return KIV_GAMECONTROLLERTYPE_PS3;
    case Kind::Ps4: return KIV_GAMECONTROLLERTYPE_PS4;
    case Kind::Ps5: return KIV_GAMECONTROLLERTYPE_PS5;
    case Kind::SwitchPro:
    case Kind::ThirdPartySwitch: return KIV_GAMECONTROLLERTYPE_SWITCHPRO;
    case Kind::SwitchInXboxMode: return for_display ? KIV_GAMECONTROLLERTYPE_SWITCHPRO : KIV_GAMECONTROLLERTYPE_UNKNOWN;
    case Kind::Ps4InXboxMode: return for_display ? KIV_GAMECONTROLLERTYPE_PS4 : KIV_GAMECONTROLLERTYPE_UNKNOWN;
    default: return KIV_GAMECONTROLLERTYPE_UNKNOWN;
  }
}

// Licensed Switch pads report no ids over Bluetooth.
bool isSwitchPadName(std::string_view name) {
  // The whole name must match, case included; a longer name that merely contains one of these does
  // not count.
  return name == "Lic Pro Controller" || name == "Nintendo Wireless Gamepad" || name == "Wireless Gamepad";
}

// A linear search, so unlike the table of known devices these lists may be in any order.
bool isOneOf(uint16_t vendor, uint16_t product, std::initializer_list<usb::DeviceId> ids) {
  return std::ranges::find(ids, usb::deviceId(vendor, product)) != ids.end();
}

}  // namespace

// An override outranks the table even when it holds Unknown.
KIV_ControllerKind KIV_GuessControllerKind(uint16_t vendor, uint16_t product) {
  if (const auto kind = overriddenKind(vendor, product)) return *kind;
  const KnownController* known = findKnown(vendor, product);
  return known ? known->kind : Kind::Unknown;
}

// Reads the table alone, so a hint that changes the kind leaves the name as it was.
const char* KIV_GuessControllerName(uint16_t vendor, uint16_t product) {
  const KnownController* known = findKnown(vendor, product);
  return known ? known->name : nullptr;
}

// The ids listed in the switch are decided before the kind is guessed, so the type hint has no
// effect on them. It counts only in the default branch, which is also the only one that looks at
// `for_display`.
KIV_GameControllerType KIV_ControllerTypeForDevice(uint16_t vendor, uint16_t product, const char* name,
                                                   bool for_display) {
  const std::string_view text = kiv::viewOf(name);
  switch (usb::deviceId(vendor, product)) {
    // With both ids zero there is nothing to look up, and the name alone decides.
    case usb::deviceId(0, 0):
      return isSwitchPadName(text) ? KIV_GAMECONTROLLERTYPE_SWITCHPRO : KIV_GAMECONTROLLERTYPE_UNKNOWN;
    case usb::deviceId(1, 1): return KIV_GAMECONTROLLERTYPE_UNKNOWN;
    case usb::kLuna:
    case usb::kLunaBluetooth: return KIV_GAMECONTROLLERTYPE_AMAZONLUNA;
    case usb::kStadia: return KIV_GAMECONTROLLERTYPE_GOOGLESTADIA;
    case usb::kJoyConLeft: return KIV_GAMECONTROLLERTYPE_JOYCONLEFT;
    // This id is not enough by itself: a name containing "NES Controller", which "SNES Controller"
    // does too, marks a pad that is no JoyCon half.
    case usb::kJoyConRight:
      return kiv::contains(text, "NES Controller") ? KIV_GAMECONTROLLERTYPE_UNKNOWN
                                                   : KIV_GAMECONTROLLERTYPE_JOYCONRIGHT;
    // Without "(L)" in the name the half counts as the right one, also when the name says nothing
    // about a side.
    case usb::kJoyConGrip:
      return kiv::contains(text, "(L)") ? KIV_GAMECONTROLLERTYPE_JOYCONLEFT : KIV_GAMECONTROLLERTYPE_JOYCONRIGHT;
    case usb::kJoyConPair: return KIV_GAMECONTROLLERTYPE_JOYCONPAIR;
    case usb::kShieldV103:
    case usb::kShieldV104: return KIV_GAMECONTROLLERTYPE_NVIDIASHIELD;
    default: return familyOf(KIV_GuessControllerKind(vendor, product), for_display);
  }
}

// The ids go first and the signature is asked only when they give no family. Passing true for
// `for_display` means that a Ps4InXboxMode pad comes out as PS4 here, not as unknown.
KIV_GameControllerType KIV_ControllerTypeForGUID(KIV_JoystickGUID guid, const char* name) {
  const GuidInfo ids = decodeGuid(guid);
  const KIV_GameControllerType type = KIV_ControllerTypeForDevice(ids.vendor, ids.product, name, true);
  if (type != KIV_GAMECONTROLLERTYPE_UNKNOWN) return type;
  switch (signatureOf(guid)) {
    case 'x': return KIV_GAMECONTROLLERTYPE_XBOXONE;
    case kVirtualSignature: return KIV_GAMECONTROLLERTYPE_VIRTUAL;
    case kHidapiSignature: return HIDAPI_ControllerTypeForGUID(guid);
    default: return KIV_GAMECONTROLLERTYPE_UNKNOWN;
  }
}

bool KIV_IsJoystickXboxOneElite(uint16_t vendor, uint16_t product) {
  return isOneOf(vendor, product, {0x045e'02e3, 0x045e'0b00, 0x045e'0b05, 0x045e'0b22});
}

// The range includes both ends, 26 products from 0x2001 to 0x201a.
bool KIV_IsJoystickXboxSeriesX(uint16_t vendor, uint16_t product) {
  if (vendor == usb::kPowerA && product >= 0x2001 && product <= 0x201a) return true;
  return isOneOf(vendor, product,
                 {0x045e'0b12, 0x045e'0b13, 0x044f'd012, 0x2dc8'2002, 0x2dc8'3106, 0x10f5'7009, 0x10f5'7013,
                  0x3537'1001, 0x0e6f'02d6, 0x0e6f'02d9, 0x0e6f'02da, 0x0f0d'014f, 0x0f0d'0150, 0x1532'0a29,
                  0x1532'0a2e, 0x20d6'4001, 0x20d6'4002, 0x0b05'1a38});
}

// Overlaps with the lists above: 0x045e'0b05 is also an Elite and 0x045e'0b13 also a Series X, so
// callers cannot treat these answers as exclusive.
bool KIV_IsJoystickBluetoothXboxOne(uint16_t vendor, uint16_t product) {
  return isOneOf(
      vendor, product,
      {0x045e'02e0, 0x045e'02fd, 0x045e'0b05, 0x045e'0b0c, 0x045e'0b13, 0x045e'0b20, 0x045e'0b21, 0x045e'0b22});
}

bool KIV_IsJoystickDualSenseEdge(uint16_t vendor, uint16_t product) {
  return usb::deviceId(vendor, product) == usb::kDualSenseEdge;
}

// The hint can turn this answer from true to false but not the other way, as no hint name leads to
// ThirdPartySwitch. The same holds for the two JoyCon questions below.
bool KIV_IsJoystickThirdPartySwitchPad(uint16_t vendor, uint16_t product) {
  return KIV_GuessControllerKind(vendor, product) == Kind::ThirdPartySwitch;
}

bool KIV_IsJoystickJoyConLeft(uint16_t vendor, uint16_t product) {
  return KIV_GuessControllerKind(vendor, product) == Kind::JoyConLeft;
}

bool KIV_IsJoystickJoyConRight(uint16_t vendor, uint16_t product) {
  return KIV_GuessControllerKind(vendor, product) == Kind::JoyConRight;
}

// Goes by the id, not the kind, so it stays true whichever side the name reveals.
bool KIV_IsJoystickJoyConByName(uint16_t vendor, uint16_t product) {
  return usb::deviceId(vendor, product) == usb::kJoyConGrip;
}

bool KIV_IsJoystickJoyConPair(uint16_t vendor, uint16_t product) {
  return usb::deviceId(vendor, product) == usb::kJoyConPair;
}

bool KIV_IsJoystickSteamVirtualGamepad(uint16_t vendor, uint16_t product) {
  return usb::deviceId(vendor, product) == usb::kSteamVirtualGamepad;
}

// An override of "SteamDeck" is read as Steam, so it makes this true and KIV_IsJoystickSteamDeck
// false.
bool KIV_IsJoystickSteamController(uint16_t vendor, uint16_t product) {
  const Kind kind = KIV_GuessControllerKind(vendor, product);
  return kind == Kind::Steam || kind == Kind::SteamV2;
}

bool KIV_IsJoystickSteamDeck(uint16_t vendor, uint16_t product) {
  return KIV_GuessControllerKind(vendor, product) == Kind::SteamDeck;
}
