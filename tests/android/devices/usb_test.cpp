// USB devices, through the glue's HID manager and the transport.
#include <thread>

#include "android/devices/devices.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

// Interface class, subclass and protocol, one byte each.
constexpr int kHid = 0x03'00'00;
constexpr int kXbox360 = 0xFF'5D'01;

class Usb : public InActivity {};

// Without `permitted`, an open has to ask the user and blocks until there is an answer.
void plug(bool permitted = true, int type = kHid, int endpoints = 2) {
  java("UsbPort.plug", 0x054c, 0x09cc, type, endpoints, permitted);
}

int connectionCount() { return java<int>("UsbPort.connectionCount"); }

KIV_hid_device* openOnlyDevice() {
  hid_device_info* list = KIV_hid_enumerate(0, 0);
  EXPECT_TRUE(list && !list->next);
  // The path belongs to the list, so the list may be freed only after the open. An empty list
  // fails the case and gives null.
  KIV_hid_device* device = list ? KIV_hid_open_path(list->path, 0) : nullptr;
  KIV_hid_free_enumeration(list);
  return device;
}

// Runs `answer` once the user is being asked.
std::jthread whenAsked(std::function<void()> answer) {
  // Captures by copy, as the thread outlives this call. The returned jthread joins when its owner
  // leaves scope, so the caller has to keep it.
  return std::jthread([=] {
    ASSERT_TRUE(waitUntil([] { return java<bool>("UsbPort.asksForPermission"); }));
    answer();
  });
}

// An open must end with its answer, not with its time-out of a minute.
bool opensWhen(std::function<void()> answer) {
  const std::jthread user = whenAsked(answer);
  const uint64_t start = KIV_GetTicks64();
  KIV_hid_device* device = openOnlyDevice();
  EXPECT_LT(KIV_GetTicks64() - start, 59'000u);
  KIV_hid_close(device);
  return device != nullptr;
}

TEST_F(Usb, APs4PadGoesTheWholeWayAndIsListedOnce) {
  KIV_SetHint("KIV_JOYSTICK_HIDAPI", "1");
  runWith(KIV_INIT_GAMECONTROLLER, [] {
    const std::jthread user = whenAsked([] {
      // The reply has to be in place before consent is given, as the open then goes on to read it.
      // After the id 12 the address stands last byte first, so 06 to 01 becomes the serial
      // 01-02-03-04-05-06.
      java("UsbPort.setFeature", 0x12, "12 06 05 04 03 02 01 00 00 00 00 00 00 00 00 00");
      java("UsbPort.setReport", "01 80 80 80 80 08", 64);
      java("UsbPort.answerPermission", true);
    });
    plug(false);
    makeScanDue();
    KIV_GameController* pad = KIV_GameControllerOpen(awaitEvent(KIV_CONTROLLERDEVICEADDED).joy_device.which);
    ASSERT_TRUE(pad) << KIV_GetError();
    EXPECT_STREQ(KIV_GameControllerName(pad), "PS4 Controller");
    EXPECT_STREQ(KIV_GameControllerGetSerial(pad), "01-02-03-04-05-06");

    // Against the report at rest, the left stick's x goes from 80 to ff and 08 becomes 28: the
    // added 0x20 is the A button, and the 8 is still the centred hat.
    java("UsbPort.setReport", "01 ff 80 80 80 28", 64);
    EXPECT_EQ(awaitEvent(KIV_CONTROLLERBUTTONDOWN).joy_button.button, KIV_CONTROLLERBUTTON_A);
    EXPECT_EQ(KIV_GameControllerGetAxis(pad, KIV_CONTROLLERAXIS_LEFTX), 32767);

    EXPECT_EQ(KIV_GameControllerRumble(pad, 0xAB00, 0xCD00, 0), 0);
    // Only the high byte of each strength is sent, and the second one first: 0xAB00 and 0xCD00
    // become cd ab. The write may come later than the call, hence the wait.
    EXPECT_TRUE(waitUntil([] { return takeJournal().find("usb out 05 07 00 00 cd ab") != std::string::npos; }));

    // The same pad now also shows up as an input device with the same vendor and product. It must
    // not be counted again, while pad 8 must: two in all.
    java("Gamepad.connect", 7, "Wireless Controller", 0x054c, 0x09cc, kPadKeys, kPadAxes, false);
    connectPad(8);
    scan();
    EXPECT_EQ(KIV_NumJoysticks(), 2);
    EXPECT_STREQ(KIV_JoystickNameForIndex(1), "Pad");

    java("UsbPort.unplug");
    awaitEvent(KIV_CONTROLLERDEVICEREMOVED);
    EXPECT_EQ(connectionCount(), 0);
  });
}

TEST_F(Usb, APadThatLeavesWhileItsAnnouncementWaitsForTheUserIsNotListed) {
  KIV_SetHint("KIV_JOYSTICK_HIDAPI", "1");
  runWith(KIV_INIT_JOYSTICK, [] {
    plug(false);
    java("Gamepad.connect", 7, "Wireless Controller", 0x054c, 0x09cc, kPadKeys, kPadAxes, false);
    const std::jthread user = whenAsked([] {
      java("Gamepad.disconnect", 7);
      java("KIVControllerManager.pollInputDevices");
      java("UsbPort.unplug");
    });
    // This poll is held up by the question to the user. Meanwhile the other thread disconnects the
    // pad and polls too, so when this one goes on it must not add a pad that has already gone.
    java("KIVControllerManager.pollInputDevices");
    EXPECT_EQ(KIV_NumJoysticks(), 0);
  });
}

TEST_F(Usb, ReportsTakeTheEndpointThatThereIsWithoutAnIdOfZero) {
  runApplication([] {
    const uint8_t numbered[] = {5, 1, 2};
    const uint8_t unnumbered[] = {0, 1, 2};
    // The first byte of a report is its id. With an out endpoint, a HID device gets an id of 0
    // stripped, while the Xbox 360 type gets it as it is. With one endpoint the report goes as a
    // control request whose value is type and id: 0205 is output report 5. The result counts the
    // id byte either way, so 3 even where two bytes are sent.
    const struct {
      int type;
      int endpoints;
      const char* sent;
    } rows[] = {{kHid, 2, "usb out 05 01 02\nusb out 01 02"},
                {kHid, 1, "usb control 21 09 0205 0: 05 01 02\nusb control 21 09 0200 0: 01 02"},
                {kXbox360, 2, "usb out 05 01 02\nusb out 00 01 02"}};
    for (const auto& row : rows) {
      plug(true, row.type, row.endpoints);
      KIV_hid_device* device = openOnlyDevice();
      EXPECT_EQ(KIV_hid_write(device, numbered, 3), 3);
      EXPECT_EQ(KIV_hid_write(device, unnumbered, 3), 3);
      EXPECT_EQ(takeJournal(), row.sent);
      KIV_hid_close(device);
      java("UsbPort.unplug");
    }

    plug();
    KIV_hid_device* device = openOnlyDevice();
    EXPECT_EQ(KIV_hid_send_feature_report(device, numbered, 3), 3);
    // An empty report has no id to read, so it is refused and leaves no trace in the journal. The
    // value 0305 marks feature report 5.
    EXPECT_EQ(KIV_hid_send_feature_report(device, numbered, 0), -1);
    EXPECT_EQ(takeJournal(), "usb control 21 09 0305 0: 05 01 02");
    uint8_t reply[4] = {};
    EXPECT_EQ(KIV_hid_get_feature_report(device, reply, 4), -1);
    java("UsbPort.setFeature", 0, "07 08");
    // The device answers with two bytes, and the id 0 is put in front: three bytes, with the
    // fourth of `reply` untouched.
    EXPECT_EQ(KIV_hid_get_feature_report(device, reply, 4), 3);
    EXPECT_THAT(reply, ElementsAre(0, 7, 8, 0));
  });
  EXPECT_EQ(connectionCount(), 0) << "The end of the activity closes what the application has not";
  runApplication([] { EXPECT_TRUE(openOnlyDevice()) << "The HID layer was never stopped"; });
}

TEST_F(Usb, AnOpenEndsWithTheUsersAnswerOrTheDevicesLeaving) {
  runApplication([] {
    plug(false);
    EXPECT_FALSE(opensWhen([] { java("UsbPort.answerPermission", false); }));
    // The refusal left the device plugged in, so this open asks afresh. After the unplugging a new
    // device is needed for the third.
    EXPECT_FALSE(opensWhen([] { java("UsbPort.unplug"); }));
    plug(false);
    EXPECT_TRUE(opensWhen([] {
      java("UsbPort.forgePermission");
      java("UsbPort.answerPermission", true);
    }));
    EXPECT_EQ(connectionCount(), 0);
  });
}

TEST_F(Usb, AConsentThatComesTooLateOpensNothing) {
  runApplication([] {
    plug(false);
    // With nothing in place of the wait, the open gives up while the question still stands, and
    // the consent after it must not bring up a connection.
    instead_of_waiting = [] {};
    EXPECT_FALSE(openOnlyDevice());
    java("UsbPort.answerPermission", true);
    EXPECT_EQ(connectionCount(), 0);
  });
}

TEST_F(Usb, TheActivityCanEndWhileTheUserIsAsked) {
  plug(false);
  const uint64_t start = KIV_GetTicks64();
  // Must be set up first, because `runApplication` returns only when the activity is gone. The
  // open has to give way to the destruction instead of sitting out its time-out.
  const std::jthread system = whenAsked([] { java("Task.destroy"); });
  runApplication([] { EXPECT_FALSE(openOnlyDevice()); });
  EXPECT_LT(KIV_GetTicks64() - start, 59'000u);
}

class UsbWithExportedReceivers : ScopedEnv, public InActivity {
 protected:
  // The variable is set during construction, and so before `SetUp` starts the VM.
  UsbWithExportedReceivers() : ScopedEnv("KIV_HOST_SDK", "21") {}
};

TEST_F(UsbWithExportedReceivers, AForgedConsentIsNotBelieved) {
  runApplication([] {
    plug(false);
    // The forged message ends the wait, but the permission itself is still lacking, so the open
    // has to fail.
    EXPECT_FALSE(opensWhen([] { java("UsbPort.forgePermission"); }));
  });
}

// The device is pulled while its reports flow and, in every other round, while it is being written to.
void plugUseAndUnplug(bool writes) {
  plug();
  java("UsbPort.setReport", "01 02 03", 64);
  KIV_hid_device* device = openOnlyDevice();
  uint8_t report[64];
  // Waits for the first report, so that the reports are known to flow before the device is pulled.
  ASSERT_EQ(KIV_hid_read_timeout(device, report, sizeof report, 60'000), 64);
  {
    const std::jthread puller([] { java("UsbPort.unplug"); });
    // A time-out returns 0 and keeps the loop going; only the error after the unplugging ends it.
    // The puller is joined before the device is closed.
    while (KIV_hid_read_timeout(device, report, sizeof report, 1) >= 0) {
      if (writes) KIV_hid_write(device, report, 1);
    }
  }
  KIV_hid_close(device);
}

TEST_F(Usb, AThousandRoundsOfPluggingLeaveNothingBehind) {
  runApplication([] {
    const auto thread_count = [] { return java<int>("java/lang/Thread.activeCount"); };
    const int threads = thread_count();
    // One round goes ahead of the count, so that references made once and kept are part of the
    // baseline and do not look like a leak.
    plugUseAndUnplug(true);
    const int references = countJniReferences();
    {
      const LeakCheck leaks;
      for (int round = 0; round < 1000 && !HasFailure(); ++round) plugUseAndUnplug(round % 2);
    }
    EXPECT_EQ(connectionCount(), 0);
    // Threads may end a little after the close, so both counts are awaited rather than read once.
    EXPECT_TRUE(waitUntil([&] { return thread_count() <= threads; }));
    EXPECT_TRUE(jniReferencesComeDownTo(references));
  });
}

}  // namespace
}  // namespace kiv::test
