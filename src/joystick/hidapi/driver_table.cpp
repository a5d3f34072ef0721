/*
 * Chooses the driver for a HID device by asking the rows of one table in order and passing over
 * those that their hints have turned off. evaluateDriverKeys turns the hints into a shared array
 * of flags, and the later questions read only that array, so a changed hint has no effect until
 * the next evaluation. A device with children bypasses the table, and one that is to be ignored or
 * has an unsuitable usage gets no driver.
 */
#include "joystick/hidapi/driver_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <span>

#include "joystick/controller_type.h"
#include "joystick/identity.h"

using namespace kiv::hidapi;

namespace {

// In the order in which they are asked.
constexpr std::array HIDAPI_DeviceDrivers = {
    &HIDAPI_DriverGameCube,         //
    &HIDAPI_DriverLuna,             //
    &HIDAPI_DriverShield,           //
    &HIDAPI_DriverPS3,              //
    &HIDAPI_DriverPS3ThirdParty,    //
    &HIDAPI_DriverPS4,              //
    &HIDAPI_DriverPS5,              //
    &HIDAPI_DriverStadia,           //
    &HIDAPI_DriverSteam,            //
    &HIDAPI_DriverSteamDeck,        //
    &HIDAPI_DriverNintendoClassic,  //
    &HIDAPI_DriverJoyCons,          //
    &HIDAPI_DriverSwitch,           //
    &HIDAPI_DriverWii,              //
    &HIDAPI_DriverXbox360,          //
    &HIDAPI_DriverXbox360W,         //
    &HIDAPI_DriverXboxOne,          //
};

// One flag for each row of the table, at the same index. All are false until evaluateDriverKeys
// has run, so firstDriverFor finds nothing before that.
constinit std::array<bool, HIDAPI_DeviceDrivers.size()> enabled{};

constexpr const char* kMasterKey = "KIV_JOYSTICK_HIDAPI";

constexpr uint16_t kXbox360Vendors[] = {0x0079, 0x044f, 0x045e, 0x046d, 0x056e, 0x06a3, 0x0738, 0x07ff, 0x0e6f,
                                        0x0f0d, 0x1038, 0x11c9, 0x12ab, 0x1430, 0x146b, 0x1532, 0x15e4, 0x162e,
                                        0x1689, 0x1949, 0x1bad, 0x20d6, 0x24c6, 0x2c22, 0x2dc8, 0x9886};
constexpr uint16_t kXboxOneVendors[] = {0x03f0, 0x044f, 0x045e, 0x0738, 0x0b05, 0x0e6f, 0x0f0d,
                                        0x10f5, 0x1532, 0x20d6, 0x24c6, 0x2dc8, 0x2e24, 0x3537};

// The class is the vendor-specific one, whose subclass and protocol numbers each maker may use as
// it likes, so they count only together with a listed vendor.
bool hasXbox360Interface(const DeviceIds& ids) {
  return ids.interface_class == kiv::usb::kVendorClass && ids.interface_subclass == kiv::usb::kXbox360Subclass &&
         (ids.interface_protocol == kiv::usb::kXbox360WiredProtocol ||
          ids.interface_protocol == kiv::usb::kXbox360WirelessProtocol) &&
         std::ranges::count(kXbox360Vendors, ids.vendor) > 0;
}

bool hasXboxOneInterface(const DeviceIds& ids) {
  return ids.interface_class == kiv::usb::kVendorClass && ids.interface_number == 0 &&
         ids.interface_subclass == kiv::usb::kXboxOneSubclass && ids.interface_protocol == kiv::usb::kXboxOneProtocol &&
         std::ranges::count(kXboxOneVendors, ids.vendor) > 0;
}

// Valve's controllers call themselves keyboards and mice, or something of their own.
bool mayBeController(const HIDAPI_Device& device) {
  constexpr uint16_t kGenericDesktopPage = 1;
  constexpr uint16_t kUsages[] = {0 /* not told */, 4 /* joystick */, 5 /* gamepad */, 8 /* multi-axis controller */};
  // Page 0 passes as well as page 1, so a device whose page and usage are both unknown is not
  // refused. A keyboard, page 1 with usage 6, is refused unless the vendor is Valve.
  return device.vendor == kiv::usb::kValve ||
         (device.usage_page <= kGenericDesktopPage && std::ranges::count(kUsages, device.usage) > 0);
}

// Goes from the last key to the first, each result being the default for the next, so the first
// key has the final say. With keys {A, B}, B off and A unset gives off, while A on gives on
// whatever B says. A driver that does not follow the master key starts from off.
bool readKeys(const HIDAPI_DeviceDriver& driver) {
  bool on = driver.follows_master_key && KIV_GetHintBoolean(kMasterKey, KIV_FALSE);
  for (auto key = driver.keys.rbegin(); key != driver.keys.rend(); ++key) {
    if (*key) on = KIV_GetHintBoolean(*key, on);
  }
  return on;
}

}  // namespace

// The interface is asked before the ids, so a pad with an Xbox interface gets that type even if
// its ids are unknown.
KIV_GameControllerType HIDAPI_GuessControllerType(const char* name, const DeviceIds& ids) {
  if (hasXbox360Interface(ids)) return KIV_GAMECONTROLLERTYPE_XBOX360;
  if (hasXboxOneInterface(ids)) return KIV_GAMECONTROLLERTYPE_XBOXONE;
  return KIV_ControllerTypeForDevice(ids.vendor, ids.product, name, false);
}

const HIDAPI_DeviceDriver* HIDAPI_FindDeviceDriver(HIDAPI_Device& device) {
  if (!device.children.empty()) return &HIDAPI_DriverCombined;
  if (KIV_ShouldIgnoreJoystick(device.name.c_str(), device.guid) || !mayBeController(device)) return nullptr;
  return firstDriverFor({device, &device, device.name.c_str(), device.controller_type});
}

namespace kiv::hidapi {

void forEachDriverKey(void (*visit)(const char* key, void* context), void* context) {
  const auto keys = [](const HIDAPI_DeviceDriver* driver) { return std::span(driver->keys); };
  for (auto driver = std::begin(HIDAPI_DeviceDrivers); driver != std::end(HIDAPI_DeviceDrivers); ++driver) {
    for (auto key = keys(*driver).begin(); key != keys(*driver).end(); ++key) {
      if (!*key) continue;
      const auto same = [=](const char* other) { return other && std::strcmp(other, *key) == 0; };
      // Looks for the same text among the driver's own earlier keys and then in all earlier
      // drivers, so a key that several drivers share is visited at its first place only.
      const bool seen = std::ranges::any_of(keys(*driver).begin(), key, same) ||
                        std::any_of(std::begin(HIDAPI_DeviceDrivers), driver, [&](const HIDAPI_DeviceDriver* earlier) {
                          return std::ranges::any_of(keys(earlier), same);
                        });
      if (!seen) visit(*key, context);
    }
  }
  visit(kMasterKey, context);
}

void evaluateDriverKeys() {
  std::ranges::transform(HIDAPI_DeviceDrivers, enabled.begin(), [](const auto* driver) { return readKeys(*driver); });
}

bool anyDriverEnabled() { return std::ranges::count(enabled, true) > 0; }

bool isEnabled(const HIDAPI_DeviceDriver& driver) {
  const auto* row = std::ranges::find(HIDAPI_DeviceDrivers, &driver);
  // A driver without a row, such as the combined one, has no flag and counts as enabled.
  return row == HIDAPI_DeviceDrivers.end() || enabled[row - HIDAPI_DeviceDrivers.begin()];
}

// Where two drivers would take the same candidate, the earlier row wins; if that one is disabled,
// the later one gets its chance.
const HIDAPI_DeviceDriver* firstDriverFor(const Candidate& candidate) {
  for (size_t row = 0; row < HIDAPI_DeviceDrivers.size(); ++row) {
    if (enabled[row] && HIDAPI_DeviceDrivers[row]->IsSupportedDevice(candidate)) return HIDAPI_DeviceDrivers[row];
  }
  return nullptr;
}

}  // namespace kiv::hidapi
