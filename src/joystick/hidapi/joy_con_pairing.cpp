// Makes one device of a left and a right Joy-Con.
#include "base/support/text.h"
#include "joystick/controller_type.h"
#include "joystick/hidapi/device_list.h"
#include "joystick/identity.h"
#include "joystick/nintendo_models.h"

namespace kiv::hidapi {
namespace {

struct Side {
  bool (*has_ids)(uint16_t vendor, uint16_t product);
  std::string_view mark;  // In the name of a half that sits in the charging grip.
};

constexpr Side kLeft = {KIV_IsJoystickJoyConLeft, "(L)"};
constexpr Side kRight = {KIV_IsJoystickJoyConRight, "(R)"};

// The HVC and NES pads have a Joy-Con's ids. Their driver keeps the pad's own type number in the GUID.
bool isRetroPad(const HIDAPI_Device& device) {
  const HIDAPI_SwitchDeviceType type{joystick::driverDataOf(device.guid)};
  return type >= HIDAPI_SwitchDeviceType::FirstHvc && type <= HIDAPI_SwitchDeviceType::RightNes;
}

HIDAPI_Device* findHalf(const Side& side) {
  for (const auto& device : devices()) {
    if (!device->driver || device->parent || device->unreachable || isRetroPad(*device)) continue;
    const joystick::GuidInfo ids = joystick::decodeGuid(device->guid);
    if (side.has_ids(ids.vendor, ids.product)) return device.get();
    if (KIV_IsJoystickJoyConByName(ids.vendor, ids.product) && contains(device->name.view(), side.mark)) {
      return device.get();
    }
  }
  return nullptr;
}

HIDAPI_Device* addPair(std::span<HIDAPI_Device* const> halves) {
  char path[] = "nintendo_joycons_combined";
  wchar_t manufacturer[] = L"Nintendo";
  wchar_t product[] = L"Switch Joy-Con (L/R)";
  return HIDAPI_AddDevice({.path = path,
                           .vendor_id = usb::kNintendo,
                           .product_id = static_cast<uint16_t>(usb::kJoyConPair),
                           .manufacturer_string = manufacturer,
                           .product_string = product,
                           .usage_page = 1,  // Generic desktop.
                           .usage = 5,       // Gamepad.
                           .interface_number = -1},
                          halves);
}

}  // namespace

void pairJoyCons() {
  for (;;) {
    HIDAPI_Device* const halves[] = {findHalf(kLeft), findHalf(kRight)};
    if (!halves[0] || !halves[1] || halves[0] == halves[1]) return;
    HIDAPI_Device* pair = addPair(halves);
    if (!pair) return;
    if (!pair->driver) return HIDAPI_DelDevice(*pair);
  }
}

}  // namespace kiv::hidapi
