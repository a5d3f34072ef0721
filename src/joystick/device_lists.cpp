/*
 * Decides what type of joystick a device is and whether it is kept out, mostly by looking up its
 * vendor and product ids in a set of lists. The lists sit in one shared object; watchDeviceLists
 * has to set them up before the questions are asked, and freeDeviceLists releases them. For the
 * type, the lists come before what the GUID itself says, and the known controllers come last. A
 * device that is refused as a controller is refused as a joystick as well.
 */
#include "joystick/device_lists.h"

#include <array>

#include "KIV_hints.h"
#include "base/support/immortal.h"
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/driver.h"
#include "joystick/identity.h"
#include "joystick/listed_devices.h"
#include "joystick/vid_pid_list.h"

using namespace kiv::joystick;

namespace {

// The arguments are the hint that adds devices, the hint that takes them out, and the built-in
// table. The last two lists have no table, so they hold only what the user names.
struct Lists {
  KIV_VidPidList arcade_sticks{"KIV_JOYSTICK_ARCADESTICK_DEVICES", "KIV_JOYSTICK_ARCADESTICK_DEVICES_EXCLUDED",
                               kArcadeSticks};
  KIV_VidPidList blacklist{"KIV_JOYSTICK_BLACKLIST_DEVICES", "KIV_JOYSTICK_BLACKLIST_DEVICES_EXCLUDED", kBlacklisted};
  KIV_VidPidList flight_sticks{"KIV_JOYSTICK_FLIGHTSTICK_DEVICES", "KIV_JOYSTICK_FLIGHTSTICK_DEVICES_EXCLUDED",
                               kFlightSticks};
  KIV_VidPidList rog_mice{"KIV_ROG_GAMEPAD_MICE", "KIV_ROG_GAMEPAD_MICE_EXCLUDED", kRogGamepadMice};
  KIV_VidPidList throttles{"KIV_JOYSTICK_THROTTLE_DEVICES", "KIV_JOYSTICK_THROTTLE_DEVICES_EXCLUDED", kThrottles};
  KIV_VidPidList wheels{"KIV_JOYSTICK_WHEEL_DEVICES", "KIV_JOYSTICK_WHEEL_DEVICES_EXCLUDED", kWheels};
  KIV_VidPidList zero_centered{"KIV_JOYSTICK_ZERO_CENTERED_DEVICES", nullptr, kZeroCentered};
  KIV_VidPidList ignored_controllers{"KIV_GAMECONTROLLER_IGNORE_DEVICES"};
  KIV_VidPidList only_controllers{"KIV_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT"};

  // Setup and release both walk this array, so a new list must be added here too, or it is never
  // initialised or freed.
  auto all() {
    return std::array{&arcade_sticks, &blacklist,     &flight_sticks,       &rog_mice,        &throttles,
                      &wheels,        &zero_centered, &ignored_controllers, &only_controllers};
  }
};

// constinit makes the compiler reject a binding that would need run-time initialisation, so the
// reference is usable before any dynamic initialiser has run.
constinit Lists& lists = kiv::immortal<Lists>();

// The version in the GUID plays no part: all revisions of a product share one answer.
bool isListed(const GuidInfo& ids, const KIV_VidPidList& list) {
  return KIV_VidPidListContains(ids.vendor, ids.product, &list);
}

// The driver data of a GUID with the signature 'x' is that platform's own type number.
KIV_JoystickType typeOfKindX(uint8_t subtype) {
  switch (subtype) {
    case 1: return KIV_JOYSTICKTYPE_GAMECONTROLLER;
    case 2: return KIV_JOYSTICKTYPE_WHEEL;
    case 3: return KIV_JOYSTICKTYPE_ARCADE_STICK;
    case 4: return KIV_JOYSTICKTYPE_FLIGHT_STICK;
    case 5: return KIV_JOYSTICKTYPE_DANCE_PAD;
    case 6:
    case 7:
    case 11: return KIV_JOYSTICKTYPE_GUITAR;
    case 8: return KIV_JOYSTICKTYPE_DRUM_KIT;
    case 19: return KIV_JOYSTICKTYPE_ARCADE_PAD;
    default: return KIV_JOYSTICKTYPE_UNKNOWN;
  }
}

}  // namespace

namespace kiv::joystick {

// Has to run before the first lookup.
void watchDeviceLists() {
  for (KIV_VidPidList* list : lists.all()) KIV_InitVidPidList(list);
}

void freeDeviceLists() {
  for (KIV_VidPidList* list : lists.all()) KIV_FreeVidPidList(list);
}

// The braces leave the other fields of the GuidInfo at their defaults, which is fine because
// isListed reads only these two.
bool isZeroCentered(uint16_t vendor, uint16_t product) { return isListed({vendor, product}, lists.zero_centered); }

}  // namespace kiv::joystick

// The first match wins, so a device in both the wheel and the throttle list is a wheel. With the
// lists in front, a user's entry overrules the type that the driver put into the GUID.
KIV_JoystickType KIV_JoystickTypeForGUID(KIV_JoystickGUID guid) {
  const GuidInfo ids = decodeGuid(guid);
  if (isListed(ids, lists.wheels)) return KIV_JOYSTICKTYPE_WHEEL;
  if (isListed(ids, lists.arcade_sticks)) return KIV_JOYSTICKTYPE_ARCADE_STICK;
  if (isListed(ids, lists.flight_sticks)) return KIV_JOYSTICKTYPE_FLIGHT_STICK;
  if (isListed(ids, lists.throttles)) return KIV_JOYSTICKTYPE_THROTTLE;
  if (KIV_IsJoystickHIDAPIGUID(guid)) return HIDAPI_JoystickTypeForGUID(guid);
  // Here the byte already is a KIV_JoystickType and goes out unchecked, so whoever builds such a
  // GUID must store a valid value in it.
  if (KIV_IsJoystickVirtualGUID(guid) || KIV_IsJoystickGUIDKindW(guid)) return driverDataOf(guid);
  if (signatureOf(guid) == 'x') return typeOfKindX(driverDataOf(guid));
  // This follows the controller type hint too: an entry that names a kind for an otherwise unknown
  // device makes it a game controller.
  const bool known = KIV_GuessControllerKind(ids.vendor, ids.product) != KIV_ControllerKind::Unknown;
  return known ? KIV_JOYSTICKTYPE_GAMECONTROLLER : KIV_JOYSTICKTYPE_UNKNOWN;
}

bool KIV_ShouldIgnoreJoystick(const char* name, KIV_JoystickGUID guid) {
  const GuidInfo ids = decodeGuid(guid);
  if (isListed(ids, lists.blacklist)) return true;
  // Setting the hint only lifts this one refusal; the device still has to pass the controller
  // check below.
  if (isListed(ids, lists.rog_mice) && !KIV_GetHintBoolean("KIV_JOYSTICK_ROG_CHAKRAM", KIV_FALSE)) return true;
  return KIV_ShouldIgnoreController(name, guid);
}

// The tests run from the most specific to the most general, and the first that applies gives the
// final answer.
bool KIV_ShouldIgnoreController(const char* name, KIV_JoystickGUID guid) {
  if (kiv::viewOf(name) == "uinput-fpc") return true;  // A fingerprint reader.
  const GuidInfo ids = decodeGuid(guid);
  // Its own hint alone decides for this device, and neither list below is consulted. Without the
  // hint it is ignored.
  if (KIV_IsJoystickSteamVirtualGamepad(ids.vendor, ids.product)) {
    return !KIV_GetHintBoolean("KIV_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", KIV_FALSE);
  }
  // Once the exception list has an entry, it replaces the ignore list: a device on it gets in even
  // if the ignore list names it too, and one missing from it stays out even if no list mentions
  // it.
  if (!lists.only_controllers.included.empty()) return !isListed(ids, lists.only_controllers);
  return isListed(ids, lists.ignored_controllers);
}
