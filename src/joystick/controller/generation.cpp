/*
 * Builds mapping text for a device that no stored mapping covers, from what its GUID reveals or
 * from a driver's own description. generateMapping sorts the GUID by driver kind and either picks
 * a fixed layout or hands over to androidLine, which decodes capability masks into a
 * KIV_GamepadMapping. That structure, like one filled in by a driver, becomes text in
 * describeMapping, one appendBinding call per element. The result is a MappingLine with "none"
 * where the GUID would stand, because the code that stores the line receives the GUID separately.
 */
#include "joystick/controller/generation.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <span>

#include "KIV_hints.h"
#include "base/support/bytes.h"
#include "base/support/text.h"
#include "joystick/controller/layouts.h"
#include "joystick/controller_type.h"
#include "joystick/identity.h"
#include "joystick/nintendo_models.h"
#include "joystick/outside_calls.h"
#include "joystick/usb_ids.h"

namespace kiv::controller {
namespace {

using joystick::GuidInfo;

constexpr size_t kMaxNameLength = 127;
constexpr int kFirstSdkWithGuideButton = 30;  // Before it the system keeps that button to itself.

// Read again at each call, but a generated mapping is kept once made, so a changed hint affects
// only mappings generated afterwards.
bool holdsJoyConsUpright() { return KIV_GetHintBoolean("KIV_JOYSTICK_HIDAPI_VERTICAL_JOY_CONS", KIV_FALSE); }

// The byte is compared with two enumerations in turn, so a value present in both would count as
// the Wii one. Null sends the caller on to the standard layout with its extra buttons.
const char* nintendoLayout(uint8_t driver_data) {
  if (HIDAPI_WiiExtension{driver_data} == HIDAPI_WiiExtension::None) return kWiiRemoteLayout;
  if (HIDAPI_WiiExtension{driver_data} == HIDAPI_WiiExtension::Nunchuk) return kWiiNunchukLayout;
  switch (HIDAPI_SwitchDeviceType{driver_data}) {
    using enum HIDAPI_SwitchDeviceType;
    case LeftJoyCon: return holdsJoyConsUpright() ? kUprightLeftJoyConLayout : kSidewaysLeftJoyConLayout;
    case RightJoyCon: return holdsJoyConsUpright() ? kUprightRightJoyConLayout : kSidewaysRightJoyConLayout;
    case FirstHvc:
    case LeftNes:
    case RightNes: return kNesLayout;
    case SecondHvc: return kSecondFamicomLayout;
    case Snes: return kSnesLayout;
    case N64: return kN64Layout;
    case Genesis: return kGenesisLayout;
    default: return nullptr;
  }
}

// Null for a device that follows the standard layout.
const char* specialLayout(const KIV_JoystickGUID& guid) {
  const GuidInfo ids = joystick::decodeGuid(guid);
  const usb::DeviceId id = usb::deviceId(ids.vendor, ids.product);
  // The adapters are matched by their whole id before the driver data is looked at, so that byte
  // has no influence on their layout.
  if (id == usb::kGameCubeAdapter || id == usb::kGameCubeAdapterClone1 || id == usb::kGameCubeAdapterClone2) {
    return kGameCubeLayout;
  }
  return ids.vendor == usb::kNintendo ? nintendoLayout(joystick::driverDataOf(guid)) : nullptr;
}

// The buttons beyond the standard fifteen.
const char* extraButtons(const KIV_JoystickGUID& guid) {
  // The standard layout ends at b14, so these fragments continue from b15. Each ends with a comma,
  // as the layout before it does, so the two can simply be joined. The product checks come first
  // and win over the broader type switch.
  const auto [vendor, product, version, crc] = joystick::decodeGuid(guid);
  if (KIV_IsJoystickXboxSeriesX(vendor, product)) return "misc1:b15,";
  // The paddle numbers are not in sequence: b16 is paddle3 and b17 is paddle2.
  if (KIV_IsJoystickXboxOneElite(vendor, product)) return "paddle1:b15,paddle2:b17,paddle3:b16,paddle4:b18,";
  if (KIV_IsJoystickSteamController(vendor, product)) return "paddle1:b16,paddle2:b15,";
  if (KIV_IsJoystickJoyConPair(vendor, product)) return "misc1:b15,paddle1:b16,paddle2:b17,paddle3:b18,paddle4:b19,";
  switch (KIV_ControllerTypeForGUID(guid, nullptr)) {
    case KIV_GAMECONTROLLERTYPE_PS4: return "touchpad:b15,";
    case KIV_GAMECONTROLLERTYPE_PS5:
      return KIV_IsJoystickDualSenseEdge(vendor, product)
                 ? "touchpad:b15,misc1:b16,paddle1:b20,paddle2:b19,paddle3:b18,paddle4:b17,"
                 : "touchpad:b15,misc1:b16,";
    case KIV_GAMECONTROLLERTYPE_NVIDIASHIELD:
      return usb::deviceId(vendor, product) == usb::kShieldV103 ? "misc1:b15,touchpad:b16," : "misc1:b15,";
    case KIV_GAMECONTROLLERTYPE_SWITCHPRO:
    case KIV_GAMECONTROLLERTYPE_AMAZONLUNA:
    case KIV_GAMECONTROLLERTYPE_GOOGLESTADIA: return "misc1:b15,";
    // A device that reports neither vendor nor product still gets misc1; other unrecognised
    // devices get no extras.
    default: return vendor == 0 && product == 0 ? "misc1:b15," : "";
  }
}

MappingLine unnamedLine(const char* layout, const char* extras = "") {
  MappingLine line;
  // With extras "misc1:b15," the standard layout becomes "none,*,a:b0,...,y:b3,misc1:b15,".
  line.append("none,*,%s%s", layout, extras);
  return line;
}

// The Android driver numbers its inputs like a controller's, and ends its GUIDs with masks of those that exist.
std::optional<MappingLine> androidLine(const KIV_JoystickGUID& guid) {
  constexpr uint16_t kFaceButtons = 0x000F;
  const auto buttons = loadLE<uint16_t>(guid.data + joystick::kGuidVersionOffset);
  const auto axes = loadLE<uint16_t>(guid.data + joystick::kGuidSignatureOffset);
  // At least one of the lowest four button bits must be set: 0x0001 passes, while 0x0010 yields no
  // line, which lets a caller try another source.
  if (!(buttons & kFaceButtons)) return std::nullopt;

  // Entries start out unbound, and appendBinding writes nothing for those, so an input missing
  // from the masks is absent from the line.
  KIV_GamepadMapping mapping{};
  for (int button = 0; button <= KIV_CONTROLLERBUTTON_DPRIGHT; ++button) {
    if (buttons >> button & 1) mapping.buttons[button] = {.kind = KIV_CONTROLLERBINDTYPE_BUTTON, .target = button};
  }
  for (int axis = 0; axis < KIV_CONTROLLERAXIS_COUNT; ++axis) {
    if (axes >> axis & 1) mapping.axes[axis] = {.kind = KIV_CONTROLLERBINDTYPE_AXIS, .target = axis};
  }
  // A remote control's back button serves best as B.
  if (!(buttons >> KIV_CONTROLLERBUTTON_B & 1)) {
    // With a mask of 0x0011, A and back exist but B does not: the swap moves target 4 to B, giving
    // "b:b4," and no back element. If back is missing too, two unbound entries change places.
    std::swap(mapping.buttons[KIV_CONTROLLERBUTTON_B], mapping.buttons[KIV_CONTROLLERBUTTON_BACK]);
  }
  if (KIV_GetAndroidSDKVersion() < kFirstSdkWithGuideButton) mapping.buttons[KIV_CONTROLLERBUTTON_GUIDE] = {};
  return describeMapping("*", mapping);
}

void appendBinding(MappingLine& line, const char* element, const KIV_InputMapping& input) {
  switch (input.kind) {
    case KIV_CONTROLLERBINDTYPE_BUTTON: return line.append("%s:b%i,", element, input.target);
    // The target packs the hat's index above its four direction bits, so 0x12 is written as
    // "h1.2".
    case KIV_CONTROLLERBINDTYPE_HAT: return line.append("%s:h%i.%i,", element, input.target >> 4, input.target & 0xF);
    case KIV_CONTROLLERBINDTYPE_AXIS: {
      // The half-axis sign stands before the input and the reversal mark after it, as in
      // "lefty:a1~,".
      const char* half = input.half_axis_positive ? "+" : input.half_axis_negative ? "-" : "";
      return line.append("%s:%sa%i%s,", element, half, input.target, input.axis_reversed ? "~" : "");
    }
    default: return;
  }
}

}  // namespace

void MappingLine::append(const char* format, ...) {
  // Writing starts on the old terminator, so at least one byte of room is left. With 1000
  // characters held, 24 bytes remain: 23 more characters fit, and the rest of the addition is
  // dropped.
  const size_t length = std::strlen(text_);
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text_ + length, sizeof text_ - length, format, arguments);
  va_end(arguments);
}

std::optional<MappingLine> generateMapping(const KIV_JoystickGUID& guid) {
  // A virtual device gets nothing here, so KIV_MappingForDeviceIndex can go on to ask its driver
  // for a description.
  if (KIV_IsJoystickVirtualGUID(guid)) return std::nullopt;
  if (KIV_IsJoystickHIDAPIGUID(guid)) {
    const char* special = specialLayout(guid);
    return special ? unnamedLine(special) : unnamedLine(kStandardLayout, extraButtons(guid));
  }
  if (KIV_IsJoystickGUIDKindR(guid)) return unnamedLine(kKindRLayout);
  if (KIV_IsJoystickGUIDKindW(guid)) {
    // For this kind the driver data byte holds a joystick type, and only the game controller type
    // has a known layout.
    if (joystick::driverDataOf(guid) != KIV_JOYSTICKTYPE_GAMECONTROLLER) return std::nullopt;
    return unnamedLine(kKindWLayout);
  }
  // This takes whatever passed none of the tests above and reads its bytes as masks, so a new GUID
  // kind has to be tested before this point.
  return androidLine(guid);
}

MappingLine describeMapping(const char* name, const KIV_GamepadMapping& mapping) {
  char safe_name[kMaxNameLength + 1] = "";
  // A comma would end the name field early and push the rest into the elements, so "Pad,2" becomes
  // "Pad 2". The array starts zeroed and has one byte beyond the limit, which terminates the copy.
  std::ranges::replace_copy(head(viewOf(name), kMaxNameLength), safe_name, ',', ' ');
  MappingLine line;
  line.append("none,%s,", safe_name);

  const auto append_button = [&](KIV_ControllerButton button) {
    appendBinding(line, KIV_GameControllerGetStringForButton(button), mapping.buttons[button]);
  };
  // The loop relies on the touchpad being the last button; its element is written after the axes
  // instead.
  for (int button = 0; button < KIV_CONTROLLERBUTTON_TOUCHPAD; ++button) append_button(button);
  for (int axis = 0; axis < KIV_CONTROLLERAXIS_COUNT; ++axis) {
    appendBinding(line, KIV_GameControllerGetStringForAxis(axis), mapping.axes[axis]);
  }
  append_button(KIV_CONTROLLERBUTTON_TOUCHPAD);
  return line;
}

}  // namespace kiv::controller
