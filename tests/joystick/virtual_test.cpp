/*
 * Tests joysticks that the program itself attaches: their state is set by calls and turns into
 * events on the next update, while outputs go to callbacks from the description. The fixture
 * passes itself as the callbacks' userdata, so that a static function can record its arguments and
 * run an action chosen by the test. With that action, or with an event watcher, the later tests
 * detach and close joysticks while the library is still busy with them. The last test repeats a
 * whole session under failing allocations.
 */
#include "rig.h"

namespace kiv::test {
namespace {

using Desc = KIV_VirtualJoystickDesc;

class VirtualJoystick : public Rig {
 protected:
  // Takes the description by value to fill in the version and the userdata. The events of
  // attaching and opening are dropped, so a test sees just what it causes afterwards.
  KIV_Joystick* attach(Desc desc) {
    desc.version = KIV_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.userdata = this;
    KIV_Joystick* joystick = KIV_JoystickOpen(KIV_JoystickAttachVirtualEx(&desc));
    takeEvents();
    return joystick;
  }

  // A callback that runs `action_` and gives `kResult`.
  template <int kResult, class... Arguments>
  static int act(void* self, Arguments... arguments) {
    auto& test = *static_cast<VirtualJoystick*>(self);
    (test.arguments_.push_back(arguments), ...);
    // The arguments are stored before the action runs, so the record is complete even if the
    // action closes the joystick.
    if (test.action_) test.action_();
    return kResult;
  }
  // Update returns nothing, so act, which returns an int, needs this wrapper.
  static void actOnUpdate(void* self) { act<0>(self); }

  std::function<void()> action_;
  std::vector<int> arguments_;
};

TEST_F(VirtualJoystick, ReportsWhatWasSetOnTheNextUpdate) {
  ASSERT_EQ(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_UNKNOWN, 1, 2, 1), 0);
  KIV_Joystick* joystick = KIV_JoystickOpen(0);
  EXPECT_EQ(takeEvents(), (Texts{"added 0", "axis 0 0", "axis 0 0"}));
  // Set in the order hat, button, axis, but reported below as axis, button, hat: the update has
  // its own order.
  EXPECT_EQ(KIV_JoystickSetVirtualHat(joystick, 0, KIV_HAT_LEFT), 0);
  EXPECT_EQ(KIV_JoystickSetVirtualButton(joystick, 1, 1), 0);
  EXPECT_EQ(KIV_JoystickSetVirtualAxis(joystick, 0, 5), 0);
  // The new value stays hidden until an update.
  EXPECT_EQ(KIV_JoystickGetAxis(joystick, 0), 0);
  KIV_PumpEvents();
  // The second pump must add nothing, since no state has changed since the first.
  KIV_PumpEvents();
  EXPECT_EQ(takeEvents(), (Texts{"axis 0 5", "down 1", "hat 0 8"}));
  EXPECT_STREQ(KIV_JoystickName(joystick), "Virtual Joystick");
  EXPECT_EQ(KIV_JoystickGetType(joystick), KIV_JOYSTICKTYPE_UNKNOWN);
}

TEST_F(VirtualJoystick, RefusesBadArguments) {
  // The real device takes index 0 and the virtual one index 1, so below 0 exists but is not
  // virtual, and 2 is past the end.
  KIV_Joystick* real = open();
  KIV_Joystick* joystick = attach({.axis_count = 1, .button_count = 15});
  const Desc future = {.version = 2};
  EXPECT_FAILS(KIV_JoystickAttachVirtualEx(nullptr), -1, invalid("desc"));
  EXPECT_FAILS(KIV_JoystickAttachVirtualEx(&future), -1, "Unsupported virtual joystick description version 2");
  EXPECT_FAILS(KIV_JoystickDetachVirtual(0), -1, "Virtual joystick not found at provided index");
  EXPECT_FAILS(KIV_JoystickDetachVirtual(2), -1, "Virtual joystick not found at provided index");
  EXPECT_FAILS(KIV_JoystickSetVirtualAxis(real, 0, 0), -1, "Invalid joystick");
  EXPECT_FAILS(KIV_JoystickSetVirtualAxis(joystick, -1, 0), -1, "Invalid axis index");
  // With 15 buttons the last valid index is 14.
  EXPECT_FAILS(KIV_JoystickSetVirtualButton(joystick, 15, 1), -1, "Invalid button index");
  EXPECT_FAILS(KIV_JoystickSetVirtualHat(joystick, 0, 1), -1, "Invalid hat index");
}

TEST_F(VirtualJoystick, ControllerIsMappedFromItsMasks) {
  const struct {
    Desc desc;
    // Most of these begin with the name and all end in "crc:", so an extra element at the end of
    // the list fails the test.
    const char* elements;
  } cases[] = {
      {{.axis_count = 3, .button_count = 2, .name = "Counts, only"}, "Counts  only,a:b0,b:b1,leftx:a0,lefty:a1,crc:"},
      {{.axis_count = 1, .button_count = 3, .button_mask = 0x3, .name = "Few"}, "Few,a:b0,b:b1,crc:"},
      {{.axis_count = 2, .button_count = 2, .button_mask = 0x100848, .axis_mask = 0x34, .name = "Gaps"},
       "Gaps,y:b0,start:b1,rightx:a0,lefttrigger:a1,crc:"},
      {{.button_count = 40, .name = "Many"}, "paddle4:b19,crc:"},
  };
  for (auto [desc, elements] : cases) {
    desc.type = KIV_JOYSTICKTYPE_GAMECONTROLLER;
    attach(desc);
    EXPECT_THAT(adoptText(KIV_GameControllerMappingForDeviceIndex(KIV_NumJoysticks() - 1)),
                testing::HasSubstr(elements));
  }
}

TEST_F(VirtualJoystick, ControllerStartsWithItsTriggersReleased) {
  KIV_GameController* controller =
      KIV_GameControllerOpen(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, 6, 15, 1));
  KIV_Joystick* joystick = KIV_GameControllerGetJoystick(controller);
  EXPECT_STREQ(KIV_GameControllerName(controller), "Virtual Controller");
  EXPECT_EQ(KIV_GameControllerGetType(controller), KIV_GAMECONTROLLERTYPE_VIRTUAL);
  EXPECT_EQ(KIV_GameControllerGetPlayerIndex(controller), 0);
  // A released trigger rests at the low end of the raw axis; 0 would be its middle.
  EXPECT_EQ(KIV_JoystickGetAxis(joystick, 5), -32768);
  takeEvents();
  KIV_JoystickSetVirtualAxis(joystick, 4, 32767);
  KIV_JoystickSetVirtualButton(joystick, 14, 1);
  KIV_GameControllerUpdate();
  EXPECT_EQ(takeEvents(), (Texts{"lefttrigger 32767", "axis 4 32767", "dpright down", "down 14"}));
}

TEST_F(VirtualJoystick, OutputsReachTheCallbacksUntilItIsDetached) {
  KIV_Joystick* joystick = attach(
      {.SetPlayerIndex = [](void* self, int player) { act<0>(self, player); }, .Rumble = act<0>, .SetLED = act<-7>});
  KIV_JoystickSetPlayerIndex(joystick, 9);
  EXPECT_EQ(KIV_JoystickRumble(joystick, 1, 2, 0), 0);
  // The callback's own result comes through unchanged.
  EXPECT_EQ(KIV_JoystickSetLED(joystick, 3, 4, 5), -7);
  // One list for all callbacks, in order of the calls: 9 from the player index, 1 and 2 from the
  // rumble, the rest from the LED.
  EXPECT_EQ(arguments_, (std::vector{9, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(KIV_JoystickHasRumble(joystick) && KIV_JoystickHasLED(joystick));
  EXPECT_FALSE(KIV_JoystickHasRumbleTriggers(joystick));
  EXPECT_FAILS(KIV_JoystickRumbleTriggers(joystick, 1, 1, 0), -1, kUnsupported);

  // Detaching leaves the joystick open, so the calls below still get a joystick but must fail.
  EXPECT_EQ(KIV_JoystickDetachVirtual(0), 0);
  EXPECT_FAILS(KIV_JoystickRumble(joystick, 5, 5, 0), -1, "Rumble failed, device disconnected");
  EXPECT_FAILS(KIV_JoystickSetLED(joystick, 1, 1, 1), -1, "SetLED failed, device disconnected");
  EXPECT_FAILS(KIV_JoystickSendEffect(joystick, "", 0), -1, "SendEffect failed, device disconnected");
  EXPECT_FAILS(KIV_JoystickSetVirtualAxis(joystick, 0, 0), -1, "Invalid joystick");
  EXPECT_FALSE(KIV_JoystickHasRumble(joystick));
}

TEST_F(VirtualJoystick, Button256DoesNotOverwriteButton0) {
  KIV_Joystick* joystick = attach({.button_count = 257});
  KIV_JoystickSetVirtualButton(joystick, 0, 1);
  // 255 is the last index that fits in eight bits. Cut to eight bits, 256 becomes 0, and the
  // unpressed button 256 would then release button 0, adding "up 0".
  KIV_JoystickSetVirtualButton(joystick, 255, 1);
  KIV_JoystickUpdate();
  EXPECT_EQ(takeEvents(), (Texts{"down 0", "down 255"}));
}

TEST_F(VirtualJoystick, MayBeDetachedOrClosedDuringTheUpdate) {
  for (const bool from_watcher : {false, true}) {
    KIV_Joystick* survivor = attach({.button_count = 1});
    KIV_Joystick* neighbour = attach({.button_count = 1});
    // Attached last, so it has the highest index, which `destroy` relies on.
    KIV_Joystick* joystick = attach({.button_count = 3, .Update = actOnUpdate});
    for (KIV_Joystick* each : {survivor, neighbour, joystick}) KIV_JoystickSetVirtualButton(each, 0, 1);
    KIV_JoystickSetVirtualButton(joystick, 2, 1);

    const auto destroy = [&] {
      // Each further button event calls the watcher again; this check keeps the destruction to one
      // run.
      if (!KIV_JoystickGetAttached(joystick)) return;
      KIV_JoystickDetachVirtual(KIV_NumJoysticks() - 1);
      KIV_JoystickClose(joystick);
      KIV_JoystickClose(neighbour);
    };
    // In the first round no user event is pushed, so the watcher stays idle and the Update
    // callback destroys instead.
    const Watcher watcher(from_watcher ? KIV_JOYBUTTONDOWN : KIV_USEREVENT, destroy);
    if (!from_watcher) action_ = destroy;
    KIV_JoystickUpdate();
    // `destroy` refers to locals of this round, so it must not stay behind for the next.
    action_ = nullptr;
    EXPECT_EQ(KIV_JoystickGetButton(survivor, 0), 1);
    // The watchers run after the update, which has reported every joystick by then.
    EXPECT_EQ(takeEvents(KIV_JOYBUTTONDOWN, KIV_JOYBUTTONDOWN),
              from_watcher ? (Texts{"down 0", "down 2", "down 0", "down 0"}) : Texts{"down 0"});
  }
}

TEST_F(VirtualJoystick, MayBeClosedByItsRumbleCallback) {
  KIV_Joystick* joystick = attach({.Rumble = act<0>});
  KIV_JoystickRumble(joystick, 1, 1, 100);
  int depth = 0;
  // Set after the rumble began, so it runs only when the rumble ends. The close must not send
  // another stop, which would enter the callback at depth 2.
  action_ = [&] {
    EXPECT_EQ(++depth, 1) << "the close told the callback again";
    KIV_JoystickClose(joystick);
    --depth;
  };
  updateAfter(100);
  // The closed joystick is no longer recognised.
  EXPECT_EQ(KIV_JoystickNumAxes(joystick), -1);
  EXPECT_EQ(arguments_, (std::vector<int>{1, 1, 0, 0}));  // The end of the rumble, told once.
}

TEST(VirtualJoystickWithoutMemory, FailsCleanlyAtEveryStep) {
  const ScopedEnv no_accelerometer("KIV_ACCELEROMETER_AS_JOYSTICK", "0");
  int opened = 0;
  forEachFailingAllocation([&](const FailingAllocation&) {
    if (KIV_Init(KIV_INIT_GAMECONTROLLER) == 0) {
      // Any step may fail, and the next ones still run with its bad index or null controller,
      // which they have to bear.
      const int index = KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, 6, 15, 1);
      KIV_GameController* controller = KIV_GameControllerOpen(index);
      opened += controller != nullptr;
      KIV_free(KIV_GameControllerMapping(controller));
      KIV_JoystickUpdate();
      KIV_JoystickDetachVirtual(index);
    }
    KIV_Quit();
  });
  // Shows that some runs got as far as an open controller, so the later steps were really tried.
  EXPECT_GT(opened, 0);
  // There is no Rig here to reset the recorded calls.
  fake = {};
}

}  // namespace
}  // namespace kiv::test
