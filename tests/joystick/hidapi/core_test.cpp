/*
 * Checks how the HIDAPI driver finds pads, decides which to drive, and holds on to them while
 * watchers and other threads interfere. A FakePad plugs a scripted device into a fake backend, a
 * Rig runs the joysticks over it, and a Bench is a rig with one pad already open. A pad is found
 * when a scan enumerates the devices, so cases plug in pads, scan or let time pass, then look at
 * joysticks, events and the backend's counters.
 */
#include <thread>

#include "joystick/hidapi/device_list.h"
#include "joystick/hidapi/hidapi_joystick.h"
#include "joystick/hidapi/hidapi_test.h"
#include "joystick/hidapi/reports.h"

namespace kiv::test {
namespace {

std::string keyOf(const char* suffix) { return std::string("KIV_JOYSTICK_HIDAPI") + suffix; }

TEST(HidapiCore, DoesNotEvenEnumerateByDefault) {
  const FakePad pad(sample("Xbox360").script);
  const Rig rig(Rig::kAsHinted);
  rig.scan();
  EXPECT_EQ(fake_backend.enumerations, 0);
  EXPECT_EQ(KIV_NumJoysticks(), 0);
}

// A hint holds for a pad until a narrower one is set. In the third row _XBOX_360 turns both 360
// pads on although _XBOX is 0, which still keeps XboxOne off. Ps3 is an exception: the general key
// leaves it off, and it needs _PS3.
TEST(HidapiCore, EachKeyIsTheDefaultOfTheMoreSpecificOne) {
  const char* const labels[] = {"Xbox360", "Xbox360Wireless", "XboxOne", "Ps3", "Ps3ThirdParty", "Ps4", "Ps5Edge"};
  const struct {
    std::vector<std::pair<const char*, const char*>> hints;
    // One character for each label, in order: x if the pad was opened, a dot if not.
    const char* driven;
  } cases[] = {
      {{{"", "1"}}, "xxx.xxx"},
      {{{"_XBOX", "1"}}, "xxx...."},
      {{{"", "1"}, {"_XBOX", "0"}, {"_XBOX_360", "1"}, {"_PS4", "0"}}, "xx..x.x"},
      {{{"_XBOX", "1"}, {"_XBOX_360", "0"}}, "..x...."},
      {{{"_XBOX_360_WIRELESS", "1"}, {"_PS3", "1"}, {"_PS5", "1"}}, ".x.xx.x"},
  };
  for (const auto& [hints, driven] : cases) {
    const Rig rig(Rig::kAsHinted);
    for (const auto& [suffix, value] : hints) KIV_SetHint(keyOf(suffix).c_str(), value);
    std::string found;
    for (const char* label : labels) {
      // Unplugged again at the end of each turn, so every label is tried alone.
      const FakePad pad(sample(label).script);
      rig.scan();
      found += pad.isOpen() ? 'x' : '.';
    }
    EXPECT_EQ(found, driven);
  }
}

TEST(HidapiCore, AKeyTakesAPadAwayAndBringsItBack) {
  Bench bench("Xbox360");
  takeEvents();
  // The change takes effect at the next update. The open joystick can still be asked after its pad
  // is gone, but it answers with errors.
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX", "0");
  bench.update();
  EXPECT_EQ(takeComingsAndGoings(), "-");
  EXPECT_FALSE(bench.pad.isOpen());
  EXPECT_FAILS(KIV_JoystickRumble(bench.joystick, 1, 1, 10), -1, "Rumble failed, device disconnected");
  EXPECT_FAILS(KIV_JoystickSetLED(bench.joystick, 1, 1, 1), -1, "SetLED failed, device disconnected");
  EXPECT_FALSE(KIV_JoystickHasRumble(bench.joystick));

  KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX", "1");
  bench.update();
  EXPECT_EQ(takeComingsAndGoings(), "+");
}

TEST(HidapiCore, ChoosesByIdsInterfaceAndUsage) {
  constexpr auto kNone = KIV_GAMECONTROLLERTYPE_UNKNOWN;
  const auto with_interface = [](uint32_t id, int number, int subclass, int protocol) {
    return PadScript{.id = id,
                     .interface_number = number,
                     .interface_class = 0xFF,
                     .interface_subclass = subclass,
                     .interface_protocol = protocol,
                     .greeting = {hex("08 80")}};
  };
  // For the known id 045e:028e, usage 5 of page 1, a gamepad, is taken, while the other usages and
  // interface 1 are not. Product 7777 of vendor 2dc8 is judged by its interface's subclass and
  // protocol; the same values under vendor 7777 are refused.
  const std::pair<PadScript, KIV_GameControllerType> cases[] = {
      {{.id = 0x045e'028e, .usage_page = 1, .usage = 5}, KIV_GAMECONTROLLERTYPE_XBOX360},
      {{.id = 0x045e'028e, .usage_page = 0x0C}, kNone},
      {{.id = 0x045e'028e, .usage_page = 1, .usage = 6}, kNone},
      {{.id = 0x045e'028e, .interface_number = 1}, kNone},
      {with_interface(0x2dc8'7777, 0, 0x5D, 0x01), KIV_GAMECONTROLLERTYPE_XBOX360},
      {with_interface(0x2dc8'7777, 2, 0x5D, 0x81), KIV_GAMECONTROLLERTYPE_XBOX360},
      {with_interface(0x2dc8'7777, 0, 0x47, 0xD0), KIV_GAMECONTROLLERTYPE_XBOXONE},
      {with_interface(0x2dc8'7777, 1, 0x47, 0xD0), kNone},
      {with_interface(0x7777'7777, 0, 0x5D, 0x01), kNone},
      {with_interface(0x045e'009d, 0, 0x5D, 0x01), kNone},  // On the list of devices to ignore.
      {{.id = 0x0f0d'7777}, kNone},                         // Asked, but it does not identify itself.
  };
  const Rig rig;
  for (const auto& [script, type] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << script.id << " interface " << script.interface_number);
    const FakePad pad(script);
    rig.scan();
    EXPECT_EQ(pad.isOpen(), type != kNone);
    // The bool counts as 1 or 0 joysticks. A mismatch ends the test, because the type is then
    // asked of index 0.
    ASSERT_EQ(KIV_NumJoysticks(), type != kNone);
    if (type == kNone) continue;
    EXPECT_EQ(KIV_GameControllerTypeForIndex(0), type);
  }
}

TEST(HidapiCore, TheGuidHoldsTheIdsAndTheCrcOfTheDriversName) {
  const Bench bench("Ps4Bluetooth");
  // 14 is the length of the name without its terminator. The crc goes in low byte first, like the
  // ids: 4C 05 is vendor 0x054c.
  const uint16_t crc = KIV_crc16(0, "PS4 Controller", 14);
  Bytes expected = hex("03 00 00 00 4C 05 00 00 CC 09 00 00 00 01 68 00");
  expected[2] = crc & 0xFF;
  expected[3] = crc >> 8;
  EXPECT_THAT(KIV_JoystickGetGUID(bench.joystick).data, testing::ElementsAreArray(expected));
}

TEST(HidapiCore, LooksForNewPadsEveryThreeSeconds) {
  const Rig rig;
  const FakePad pad(sample("Xbox360").script);
  // One millisecond short of three seconds, so the single enumeration is the one at the start,
  // before the pad came.
  rig.update(2999);
  EXPECT_EQ(fake_backend.enumerations, 1);
  rig.update(1);
  EXPECT_EQ(KIV_NumJoysticks(), 1);
}

TEST(HidapiCore, TriesAPadThatDidNotOpenAgainOnlyAfterAKeyChange) {
  const Rig rig;
  FakePad pad({.id = 0x045e'028e, .refuses_open = true});
  rig.scan();
  pad.edit([](PadScript& script) { script.refuses_open = false; });
  rig.scan();
  EXPECT_EQ(pad.openAttempts(), 1);
  // The key need not concern the pad: this one is for another kind, yet the next update tries the
  // pad again.
  KIV_SetHint("KIV_JOYSTICK_HIDAPI_PS4", "0");
  rig.update();
  EXPECT_EQ(KIV_NumJoysticks(), 1);
}

TEST(HidapiCore, ASerialOfZerosGivesWayToARealOneOnce) {
  Bench bench(PadScript{.id = 0x045e'028e, .serial = L"000000000000"});
  // The first real serial replaces the zeros and then stays, so both turns expect the same text.
  for (const wchar_t* serial : {L"r\u00e9al", L"later"}) {
    bench.pad.edit([=](PadScript& script) { script.serial = serial; });
    bench.scan();
    // The literal is split because the a of "al" is a hex digit and would be read as part of the
    // escape before it.
    EXPECT_STREQ(KIV_JoystickGetSerial(bench.joystick),
                 "r\xC3\xA9"
                 "al");
  }
}

TEST(HidapiCore, AJoystickThatLeavesDuringItsOpenDoesNotOpen) {
  for (const Reports& meanwhile : {Reports{hex("08 00")}, Reports{hex("08 00"), hex("08 80")}}) {
    const Rig rig;
    FakePad slot(sample("Xbox360Wireless").script);
    rig.scan();
    // Sent without an update, so the reports are still waiting when the open starts. In the second
    // set another follows the one that takes the pad away, and the open fails all the same.
    for (const Bytes& report : meanwhile) slot.send(report);
    EXPECT_FAILS(KIV_JoystickOpen(0), nullptr, "HIDAPI device disconnected while opening");
  }
}

TEST(HidapiCore, AWatcherCanOpenAJoystickAsItArrives) {
  for (const char* label : {"Xbox360", "Xbox360Wireless"}) {  // One arrives in a scan, the other in a poll.
    const Rig rig;
    KIV_Joystick* joystick = nullptr;
    KIV_AddEventWatch(
        [](void* opened, KIV_Event* event) {
          if (event->type != KIV_JOYDEVICEADDED) return 0;
          *static_cast<KIV_Joystick**>(opened) = KIV_JoystickOpen(0);
          // Runs inside the scan or poll that announced the pad, so updating is entered again from
          // within.
          KIV_JoystickUpdate();
          return 0;
        },
        &joystick);
    FakePad pad(sample(label).script);
    rig.scan();
    ASSERT_TRUE(joystick);
    rig.feed(pad, sample(label).active);
    EXPECT_EQ(inputsOf(joystick).buttons, sample(label).inputs.buttons);
  }
}

TEST(HidapiCore, TellsOtherDriversWhichPadsItHas) {
  const Rig rig;
  const FakePad pad(sample("XboxOne").script);
  EXPECT_FALSE(HIDAPI_HandlesDevice(0x7777, 0x7777, 0, nullptr));
  EXPECT_FALSE(pad.isOpen()) << "a stranger is no reason to scan";
  // This name is enough to cause a scan, which finds and opens the pad, though the answer for the
  // stranger stays no.
  EXPECT_FALSE(HIDAPI_HandlesDevice(0x7777, 0x7777, 0, "Generic X-Box pad"));
  EXPECT_TRUE(pad.isOpen());
  // Three different products get a yes from one pad, so the match does not need the pad's own
  // product id. The 360 id below gets a no, as no such pad is held.
  for (const uint16_t product : {0x02ea, 0x02ff, 0x02a1}) EXPECT_TRUE(HIDAPI_HandlesDevice(0x045e, product, 0, ""));
  EXPECT_FALSE(HIDAPI_HandlesDevice(0x045e, 0x028e, 0, ""));
}

#if __has_feature(address_sanitizer)
TEST(HidapiCore, TheSanitizerGuardsTheByteAfterEveryReport) {
  Bench bench("Xbox360");
  HIDAPI_Device& device = *hidapi::devices()[0];
  hidapi::Reply<64> reused;
  // The order makes the reused buffer shrink from 13 to 8 and grow to 64, so its guard has to move
  // each time. 13 ends inside one of the sanitizer's 8-byte units, and 64 fills the buffer, so the
  // guarded byte lies past the last one.
  for (const size_t size : {0, 1, 13, 8, 64, 63}) {
    bench.pad.send(Bytes(size, 0x77));
    bench.pad.setFeature(0x03, Bytes(size, 0x77));
    const auto feature = hidapi::readFeature<64>(device, 0x03);
    const auto copy = feature;
    reused = hidapi::readReport<64>(device);
    for (const ByteView bytes : {feature.bytes(), copy.bytes(), reused.bytes()}) {
      EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Bytes(size, 0x77));
      EXPECT_TRUE(__asan_address_is_poisoned(bytes.end())) << size;
    }
  }
}
#endif

TEST(HidapiCore, JoysticksStartWithoutHid) {
  fake_backend.refuses_init = true;
  {
    const Rig rig;
    EXPECT_TRUE(KIV_WasInit(KIV_INIT_JOYSTICK));
    EXPECT_FAILS(HIDAPI_HandlesDevice(0x045e, 0x028e, 0, ""), false, "Couldn't initialize hidapi");
  }
  EXPECT_EQ(fake_backend.starts, 0);
}

// A pad whose open waits for what another thread does with the joystick lock.
PadScript openingAfter(const std::function<void()>& elsewhere) {
  // Joining inside the open means that a scan which kept the joystick lock would wait for ever on
  // a thread that needs it. The capture copies the function, since the script outlives the
  // parameter.
  return {.id = 0x045e'028e, .on_open = [=](FakePad&) { std::thread(elsewhere).join(); }};
}

TEST(HidapiCore, AnotherThreadThatAsksDuringTheFirstScanStartsNothing) {
  // Plugged in before the rig exists, so the scan at the start opens it and the thread asks in the
  // middle of that scan.
  const FakePad pad(openingAfter([] { HIDAPI_HandlesDevice(0x045e, 0x028e, 0, "Xbox"); }));
  {
    const Rig rig;
    EXPECT_EQ(KIV_NumJoysticks(), 1);
    EXPECT_EQ(fake_backend.enumerations, 1);
  }
  // The scan did start the backend, so 0 here means that each start has been matched by a stop.
  EXPECT_EQ(fake_backend.starts, 0);
}

TEST(HidapiCore, JoysticksCanStopWhileAPadOpens) {
  // Declared first so that it is destroyed last, after the rig and the pads.
  const LeakCheck leaks;
  const Rig rig;
  // Stops the joysticks from within the scan that HIDAPI_HandlesDevice begins below.
  const FakePad first(openingAfter([] {
    KIV_QuitSubSystem(KIV_INIT_GAMECONTROLLER);
    KIV_TLSCleanup();
  }));
  const FakePad second(sample("Xbox360").script);
  EXPECT_FALSE(HIDAPI_HandlesDevice(0x045e, 0x028e, 0, ""));
  EXPECT_FALSE(first.isOpen());
  // Once the joysticks are stopped the scan does not go on to the next pad.
  EXPECT_EQ(second.openAttempts(), 0);
  EXPECT_EQ(fake_backend.starts, 0);
}

}  // namespace
}  // namespace kiv::test
