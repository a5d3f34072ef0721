/*
 * Checks what the library concludes about a device from its ids, name, GUID and hints: its shown
 * name, its type, and whether it is ignored. The TEST cases ask the functions directly, while the
 * TEST_F cases use Rig to run the subsystem with fake devices. The slot file tests at the end also
 * depend on file times and on the clock, so there the order of write(), restart() and
 * updateAfter() decides the outcome.
 */
#include <utime.h>

#include "joystick/controller_type.h"
#include "joystick/known_controllers.h"
#include "joystick/listed_devices.h"
#include "rig.h"

namespace kiv::test {
namespace {

using namespace std::string_literals;
using namespace kiv::joystick;

using Identity = Rig;

std::string textOf(KIV_JoystickGUID id) {
  char text[33];
  KIV_JoystickGetGUIDString(id, text, sizeof text);
  return text;
}

std::array<uint16_t, 4> infoOf(KIV_JoystickGUID id) {
  std::array<uint16_t, 4> info{};
  KIV_GetJoystickGUIDInfo(id, &info[0], &info[1], &info[2], &info[3]);
  return info;
}

TEST(Guid, HoldsIdsOrElseTheName) {
  constexpr uint16_t kCheckValue = 0xBB3D;  // The CRC-16 of "123456789".
  // Each 16-bit field is stored low byte first: bus 3 becomes 0300 and the CRC 0xBB3D becomes
  // 3dbb. The last two bytes are the signature 'h' (68) and the data 7.
  const KIV_JoystickGUID with_ids = KIV_MakeJoystickGUID(3, 0x045e, 0x028e, 0x0114, "", "123456789", 'h', 7);
  EXPECT_EQ(textOf(with_ids), "03003dbb5e0400008e02000014016807");
  EXPECT_EQ(infoOf(with_ids), (std::array<uint16_t, 4>{0x045e, 0x028e, 0x0114, kCheckValue}));
  EXPECT_EQ(infoOf(KIV_MakeJoystickGUID(3, 1, 1, 0, "Ven", "dor", 0, 0))[3], KIV_crc16(0, "Ven dor", 7));
  EXPECT_EQ(infoOf(KIV_MakeJoystickGUID(3, 1, 1, 0, "Vendor", nullptr, 0, 0))[3], 0);

  // With vendor 0 the name fills the bytes after the CRC, and product 5 and version 1 are dropped.
  // A signature keeps the last two bytes and leaves ten; with signature 0 the name has twelve, so
  // the 16 characters below are cut to eleven and a zero.
  const KIV_JoystickGUID named = KIV_MakeJoystickGUID(0xFF, 0, 5, 1, nullptr, "123456789", 'v', 1);
  EXPECT_EQ(textOf(named), "ff003dbb313233343536373839007601");
  EXPECT_EQ(infoOf(named), (std::array<uint16_t, 4>{0, 0, 0, kCheckValue}));
  EXPECT_EQ(textOf(KIV_MakeJoystickGUID(5, 0, 0, 0, nullptr, "0123456789abcdef", 0, 9)).substr(8),
            "303132333435363738396100");
  EXPECT_EQ(infoOf(guid("20003dbb5e0400008e02000014016807")), (std::array<uint16_t, 4>{}));
}

TEST(JoystickName, IsMadeFitToShow) {
  // Ids with a known name outrank the names passed in. Otherwise spaces are tidied and a maker
  // that also starts the product name appears once, whatever its case: Razer and RAZER Raiju give
  // RAZER Raiju. Pro and Pad share only a first letter, so both stay.
  const struct {
    uint16_t vendor, product;
    const char *vendor_name, *product_name, *expected;
  } cases[] = {
      {0x045e, 0x028e, "Ignored", "Too", "Xbox 360 Controller"},
      {0x0f0d, 0x00ed, "Alone", nullptr, "PS4 Controller"},
      {0x0171, 0x0419, nullptr, "  ", "0x0171/0x0419"},
      {0, 0, nullptr, nullptr, "Controller"},
      {1, 2, "  HORI CO.,LTD.", " Fight   Stick  ", "HORI. Fight Stick"},
      {1, 2, "performance designed products", "Pad", "PDP Pad"},
      {1, 2, "NVIDIA Corporation", "NVIDIA Pad", "NVIDIA Pad"},
      {1, 2, "Razer", "RAZER Raiju", "RAZER Raiju"},
      {1, 2, "Mad Catz Inc.", "Mad Catz Stick", "Mad Catz Stick"},
      {1, 2, nullptr, "Acme-Acme Pad", "Acme Pad"},
      {1, 2, "Pro", "Pad", "Pro Pad"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(adoptText(KIV_MakeJoystickName(row.vendor, row.product, row.vendor_name, row.product_name)),
              row.expected);
  }
}

TEST(ControllerType, TablesAreWhole) {
  // Adding or removing a table row means changing these totals too.
  EXPECT_EQ(knownControllers().size(), 523u);
  EXPECT_EQ(std::ranges::count_if(knownControllers(), [](const auto& row) { return row.name; }), 131);
  EXPECT_EQ(std::size(kArcadeSticks) + std::size(kBlacklisted) + std::size(kFlightSticks) + std::size(kRogGamepadMice) +
                std::size(kThrottles) + std::size(kWheels) + std::size(kZeroCentered),
            170u);
}

TEST(ControllerType, ComesFromIdsNameAndHint) {
  const ScopedHint overrides(
      "KIV_GAMECONTROLLERTYPE",
      "0x045E/0x02D1=k_eControllerType_ps5Controller,0x054c/0x05c4=Unknown,0xaaaa/0xbbbb=XboxOne");
  const struct {
    uint16_t vendor, product;
    const char* name;
    KIV_GameControllerType shown;
    KIV_GameControllerType spoken = shown;
  } cases[] = {
      {0x045e, 0x028e, nullptr, KIV_GAMECONTROLLERTYPE_XBOX360},
      {0x0f0d, 0x00dc, nullptr, KIV_GAMECONTROLLERTYPE_SWITCHPRO, KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {0x0f0d, 0x00ed, nullptr, KIV_GAMECONTROLLERTYPE_PS4, KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {0, 0, "Lic Pro Controller", KIV_GAMECONTROLLERTYPE_SWITCHPRO},
      {0, 0, nullptr, KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {1, 1, nullptr, KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {0x057e, 0x2007, "NES Controller (R)", KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {0x057e, 0x2007, nullptr, KIV_GAMECONTROLLERTYPE_JOYCONRIGHT},
      {0x057e, 0x200e, "Joy-Con (L)", KIV_GAMECONTROLLERTYPE_JOYCONLEFT},
      {0x0955, 0x7210, nullptr, KIV_GAMECONTROLLERTYPE_NVIDIASHIELD},
      {0x045e, 0x02d1, nullptr, KIV_GAMECONTROLLERTYPE_PS5},
      {0x054c, 0x05c4, nullptr, KIV_GAMECONTROLLERTYPE_UNKNOWN},
      {0xaaaa, 0xbbbb, nullptr, KIV_GAMECONTROLLERTYPE_XBOXONE},
      {0xffff, 0xffff, nullptr, KIV_GAMECONTROLLERTYPE_UNKNOWN},
  };
  for (const auto& [vendor, product, name, shown, spoken] : cases) {
    EXPECT_EQ(KIV_ControllerTypeForDevice(vendor, product, name, true), shown) << std::hex << vendor << ':' << product;
    EXPECT_EQ(KIV_ControllerTypeForDevice(vendor, product, name, false), spoken)
        << std::hex << vendor << ':' << product;
  }
}

TEST_F(Identity, JoystickTypeComesFromListsSignatureOrMapping) {
  // The first four rows are matched by their ids. Those ending in 780b and 7705 are told by the
  // last two bytes, a signature and a subtype. The row ending in 01000000 is in no list but yields
  // a mapping, which is enough to make it a game controller.
  const std::pair<const char*, KIV_JoystickType> cases[] = {
      {"050000006d04000061c2000000000000", KIV_JOYSTICKTYPE_WHEEL},
      {"050000000d0f0000ed00000000000000", KIV_JOYSTICKTYPE_ARCADE_STICK},
      {"050000004f0400000204000000000000", KIV_JOYSTICKTYPE_FLIGHT_STICK},
      {"050000004f0400000404000000000000", KIV_JOYSTICKTYPE_THROTTLE},
      {"0300000001000000020000000000780b", KIV_JOYSTICKTYPE_GUITAR},
      {"03000000010000000200000000007705", KIV_JOYSTICKTYPE_DANCE_PAD},
      {"05000000de2800000512000000000000", KIV_JOYSTICKTYPE_GAMECONTROLLER},
      {"05000000010000000200000001000000", KIV_JOYSTICKTYPE_GAMECONTROLLER},
      {kPlainGuid, KIV_JOYSTICKTYPE_UNKNOWN},
  };
  for (const auto& [id, type] : cases) {
    EXPECT_EQ(KIV_JoystickGetType(open({.guid = guid(id)})), type) << id;
    EXPECT_EQ(KIV_JoystickGetDeviceType(KIV_NumJoysticks() - 1), type) << id;
  }
}

TEST_F(Identity, ListsFollowTheirHintsAndFiles) {
  const auto is_wheel = [](uint16_t vendor, uint16_t product) {
    return KIV_JoystickTypeForGUID(hidGuid(vendor, product)) == KIV_JOYSTICKTYPE_WHEEL;
  };
  const TemporaryDirectory directory;
  KIV_SetHint("KIV_JOYSTICK_WHEEL_DEVICES_EXCLUDED", "0x046d/0xc294,0x7/0x8");
  // The leading @ makes the rest a file name. The file adds to the built-in list, so 0x046d/0xc295
  // stays a wheel. 0x7/0x8 is both listed and excluded, and exclusion wins. The lone 0x5 has no
  // partner and gives no pair.
  KIV_SetHint("KIV_JOYSTICK_WHEEL_DEVICES",
              ("@" + directory.write("wheels", "0x1 0x2\n0xz/0x0x 0x7,0x8\n0x5")).c_str());
  EXPECT_TRUE(is_wheel(1, 2));
  EXPECT_TRUE(is_wheel(0x046d, 0xc295));
  EXPECT_FALSE(is_wheel(0x046d, 0xc294) || is_wheel(7, 8) || is_wheel(5, 5));
  KIV_SetHint("KIV_JOYSTICK_WHEEL_DEVICES", "@missing");
  EXPECT_FALSE(is_wheel(1, 2) || is_wheel(0x046d, 0xc294));
}

TEST_F(Identity, UnwantedDevicesAreIgnored) {
  const auto ignored = [] {
    std::string marks;
    for (const usb::DeviceId id : {0x045e'009d, 0x0b05'1906, 0x28de'11ff, 0x0001'0002, 0x0003'0004}) {
      marks += KIV_ShouldIgnoreJoystick(nullptr, hidGuid(id >> 16, id & 0xFFFF)) ? 'x' : '-';
    }
    return marks;
  };
  EXPECT_EQ(ignored(), "xxx--");
  EXPECT_TRUE(KIV_ShouldIgnoreJoystick("uinput-fpc", hidGuid(1, 2)));
  KIV_SetHint("KIV_JOYSTICK_ROG_CHAKRAM", "1");
  KIV_SetHint("KIV_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", "1");
  KIV_SetHint("KIV_GAMECONTROLLER_IGNORE_DEVICES", "0x1/0x2");
  EXPECT_EQ(ignored(), "x--x-");
  // Now a device must be listed here to be let through: 1/2 is, although IGNORE_DEVICES still
  // names it, and 3/4 is not. The allowed 0x0b05/0x1906 is ignored again, but the allowed
  // 0x28de/0x11ff still passes.
  KIV_SetHint("KIV_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x1/0x2");
  EXPECT_EQ(ignored(), "xx--x");
}

class SlotFile : public Rig {
 protected:
  // The caller sets the file's time, in seconds, so a test can change the text with or without a
  // visible change of date.
  void write(const std::string& text, time_t modified) {
    const utimbuf times = {modified, modified};
    ASSERT_EQ(utime(directory_.write("slots", text).c_str(), &times), 0);
  }

  static void restart() {
    KIV_Quit();
    start();
  }

  // Must stand before path_, whose initializer calls directory_.path().
  TemporaryDirectory directory_;
  ScopedEnv path_{"SteamVirtualGamepadInfo", directory_.path("slots").c_str()};
};

TEST_F(SlotFile, RenamesTheDeviceInItsSlotFromEveryStart) {
  // The name before any section and the one in slot -1 are ignored. In the first section for slot
  // 2000000000 the later name wins and splits at its first equals sign, giving Real=Pad; a second
  // section for that slot changes nothing. The s suffix keeps the embedded zero byte from ending
  // the text.
  write(
      "name=Stray\n[slot -1]\nname=Negative\n[slot 2000000000]\r\nname=Old\nname=Real=Pad\r\n\0VID=0x28de\nPID=17\n"
      "type=PS5\nhandle=0x1234\nnonsense\n[slot 2000000000]\nname=Second"s,
      1000);
  // The second run finds the file unchanged, so each start must read it without waiting for a new
  // date.
  for (int run = 0; run < 2; ++run) {
    restart();
    plug({.guid = hidGuid(1, 2), .slot = 2000000000});
    plug();
    KIV_GameController* controller = KIV_GameControllerOpen(0);
    EXPECT_STREQ(KIV_GameControllerName(controller), "Real=Pad");
    EXPECT_EQ(KIV_GameControllerGetVendor(controller), 0x28de);
    EXPECT_EQ(KIV_JoystickGetDeviceProduct(0), 17);
    EXPECT_EQ(KIV_GameControllerGetType(controller), KIV_GAMECONTROLLERTYPE_PS5);
    EXPECT_EQ(KIV_GameControllerGetSteamHandle(controller), 0x1234u);
    EXPECT_STREQ(KIV_JoystickNameForIndex(1), "Fake Pad");
  }
}

TEST_F(SlotFile, IsLoadedAgainWhenItChangesButAtMostEveryThreeSeconds) {
  write("[slot 0]\nhandle=1", 1000);
  restart();
  open({.guid = hidGuid(1, 2), .slot = 0});
  write("[slot 0]\nhandle=2", 1001);
  updateAfter(2999);
  EXPECT_EQ(takeEvents(), Texts{});
  updateAfter(1);
  EXPECT_EQ(takeEvents(), Texts{"handle"});
  // Same time as before, so this text is not loaded. The next one has a new time and is loaded,
  // but handle 2 is already known. Had 3 been taken in, handle events would come instead of none.
  write("[slot 0]\nhandle=3", 1001);
  updateAfter(3000);
  write("[slot 0]\nhandle=2", 1002);
  updateAfter(3000);
  EXPECT_EQ(takeEvents(), Texts{});
}

}  // namespace
}  // namespace kiv::test
