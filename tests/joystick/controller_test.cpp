/*
 * Drives a fake joystick and checks what the game controller layer makes of it: mapped events,
 * readable state and errors. Most cases call openWith, which adds a mapping, opens a joystick that
 * matches it and puts a controller on top. Input then goes in at the joystick end and comes out as
 * event texts and through the getters. The take functions empty what they return, so an
 * expectation covers what happened since the last take.
 */
#include "rig.h"

namespace kiv::test {
namespace {

class Controller : public Rig {
 protected:
  static int map(const std::string& elements) {
    // Mappings without a crc share one guid, so a later call replaces the earlier one and remaps a
    // controller that is open.
    return KIV_GameControllerAddMapping((kPlainGuid + (",Pad," + elements)).c_str());
  }

  // A fresh controller whose two axes rest at zero and have had their first event.
  void openWith(const std::string& elements) {
    KIV_GameControllerClose(controller_);
    map(elements);
    joystick_ = open({.axes = 2});
    // These go in before the controller is opened, and takeEvents below drops the joystick events
    // they leave.
    for (const uint8_t axis : {0, 1}) {
      for (const int16_t value : {1000, 0}) KIV_PostJoystickAxis(joystick_, axis, value);
    }
    // Joysticks of earlier rows may still be plugged in, so the new one is taken by the last
    // index, not by 0.
    controller_ = KIV_GameControllerOpen(KIV_NumJoysticks() - 1);
    // Gives back the test's own open. The controller holds another, which keeps joystick_ usable
    // until the controller is closed.
    KIV_JoystickClose(joystick_);
    takeEvents();
    takeCalls();
  }

  // "a1=5", "b0=1" or "h0=9".
  void report(const char* input) {
    // Numbers have one digit, because the value is read from the fixed offset 3.
    const auto number = static_cast<uint8_t>(input[1] - '0');
    const int value = std::stoi(input + 3);
    if (input[0] == 'a') KIV_PostJoystickAxis(joystick_, number, static_cast<int16_t>(value));
    if (input[0] == 'b') KIV_PostJoystickButton(joystick_, number, static_cast<uint8_t>(value));
    if (input[0] == 'h') KIV_PostJoystickHat(joystick_, number, static_cast<uint8_t>(value));
  }

  // Every element that is not at rest.
  std::string state() const {
    std::string text;
    // Axes come first, then the names of pressed buttons with nothing between them, both in enum
    // order: A and B held read as "ab".
    for (int axis = 0; axis < KIV_CONTROLLERAXIS_COUNT; ++axis) {
      const int value = KIV_GameControllerGetAxis(controller_, axis);
      if (value != 0) text += KIV_GameControllerGetStringForAxis(axis) + ("=" + std::to_string(value));
    }
    for (int button = 0; button < KIV_CONTROLLERBUTTON_COUNT; ++button) {
      if (KIV_GameControllerGetButton(controller_, button)) text += KIV_GameControllerGetStringForButton(button);
    }
    return text;
  }

  KIV_GameController* controller_ = nullptr;
  KIV_Joystick* joystick_ = nullptr;
};

TEST_F(Controller, BindingsTurnInputsIntoEventsAndState) {
  const struct {
    const char* elements;
    // Posted in order to one controller, so each input meets the state left by those before. On a
    // hat 9 is 8 + 1, which holds both dpleft:h0.8 and dpup:h0.1; the 1 after it lets only dpleft
    // go.
    std::vector<const char*> inputs;
    // Values are scaled to the output's range. A trigger runs from 0 to 32767, so a0=0, the middle
    // of a full axis, becomes 32768 * 32767 / 65535, cut to 16383. A half axis presses a button
    // from halfway: -16384 does and -16383 does not, while 16383 is enough on the positive side.
    Texts events;
    // Read after the last input, and not always what the last event said. With leftx:b0 the
    // released button sends -32768 but the axis reads 0. With a and b both on b1 only a gets an
    // event, yet both read as pressed. With a on b0 and b1, releasing b1 sends an up while b0
    // still holds a down.
    const char* state;
  } cases[] = {
      {"leftx:a0", {"a0=-123"}, {"leftx -123"}, "leftx=-123"},
      {"lefty:a1~", {"a1=32767", "a1=-32768"}, {"lefty -32768", "lefty 32767"}, "lefty=32767"},
      {"lefttrigger:a0",
       {"a0=32767", "a0=-32768", "a0=0"},
       {"lefttrigger 32767", "lefttrigger 0", "lefttrigger 16383"},
       "lefttrigger=16383"},
      {"-righttrigger:+a0", {"a0=100", "a0=-100"}, {"righttrigger 100", "righttrigger 0"}, ""},
      {"-leftx:+a0,+leftx:-a0", {"a0=32767", "a0=-32768"}, {"leftx -32768", "leftx 32767"}, "leftx=32767"},
      {"dpup:-a1",
       {"a1=-16384", "a1=-16383", "a1=-20000", "a1=20000", "a1=30000"},
       {"dpup down", "dpup up", "dpup down", "dpup up"},
       ""},
      {"dpup:-a1,dpdown:+a1", {"a1=-20000", "a1=16383"}, {"dpup down", "dpup up", "dpdown down"}, "dpdown"},
      {"dpleft:h0.8,dpup:h0.1", {"h0=8", "h0=9", "h0=1"}, {"dpleft down", "dpup down", "dpleft up"}, "dpup"},
      {"-lefty:h0.1", {"h0=1", "h0=0", "h0=3"}, {"lefty -32768", "lefty 0", "lefty -32768"}, "lefty=-32768"},
      {"leftx:b0", {"b0=1", "b0=0"}, {"leftx 32767", "leftx -32768"}, ""},
      {" A : b 1 ,b:b1", {"b1=1"}, {"a down"}, "ab"},
      {"a:b0,a:b1", {"b0=1", "b1=1", "b1=0"}, {"a down", "a down", "a up"}, "a"},
      {"x:b200,y:h9.1,a:a99,lefttrigger:a99,leftx:b4294967295", {"b0=1"}, {}, ""},
  };
  for (const auto& row : cases) {
    openWith(row.elements);
    for (const char* input : row.inputs) report(input);
    EXPECT_EQ(takeControllerEvents(), row.events) << row.elements;
    EXPECT_EQ(state(), row.state) << row.elements;
  }
}

// Each row puts one odd field between two good ones. x must be bound every time, y only if parsing
// went on past the field. A name of 20 characters still reaches the lookup; a 21st ends the
// parsing, and the text quotes the first 19.
TEST_F(Controller, BadFieldsLeaveATextAndOverlongOnesEndTheBindings) {
  openWith("");
  const struct {
    const char* field;
    const char* error;
    bool goes_on;
  } cases[] = {
      {"+turbo:b0", "Unexpected controller element turbo", true},
      {"a:-h10.1", "Unexpected joystick element: h10.1", true},
      {"abcdefghijklmnopqrst:b0", "Unexpected controller element abcdefghijklmnopqrst", true},
      {"abcdefghijklmnopqrstu:b0", "Button name too large: abcdefghijklmnopqrs", false},
      {"a:b0000000000000000001", "", true},
      {"a:b00000000000000000001", "Joystick button name too large: b000000000000000000", false},
  };
  for (const auto& [field, error, goes_on] : cases) {
    // The result is 0 even when a text is left. The mapping replaces the one before, so y cannot
    // be left over from an earlier row.
    EXPECT_FAILS(map(std::string("x:b2,") + field + ",y:b3"), 0, error);
    EXPECT_TRUE(KIV_GameControllerHasButton(controller_, KIV_CONTROLLERBUTTON_X));
    EXPECT_EQ(KIV_GameControllerHasButton(controller_, KIV_CONTROLLERBUTTON_Y), goes_on) << field;
  }
}

TEST_F(Controller, TellsItsBindingsAndFollowsARemap) {
  openWith("a:h0.4,a:b1,leftx:a1,type:PS4,");
  // a has two bindings, and the one told is the first in the mapping: hat 0 with mask 4, not
  // button 1.
  const KIV_GameControllerBindInfo a = KIV_GameControllerGetBindForButton(controller_, KIV_CONTROLLERBUTTON_A);
  EXPECT_EQ(std::tuple(a.bind_type, a.value.hat.index, a.value.hat.mask), std::tuple(KIV_CONTROLLERBINDTYPE_HAT, 0, 4));
  EXPECT_EQ(KIV_GameControllerGetBindForAxis(controller_, KIV_CONTROLLERAXIS_LEFTX).value.axis, 1);
  EXPECT_FALSE(KIV_GameControllerHasAxis(controller_, KIV_CONTROLLERAXIS_INVALID));
  EXPECT_EQ(KIV_GameControllerGetType(controller_), KIV_GAMECONTROLLERTYPE_PS4);
  EXPECT_EQ(KIV_GameControllerTypeForIndex(0), KIV_GAMECONTROLLERTYPE_PS4);
  EXPECT_STREQ(KIV_GameControllerName(controller_), "Pad");

  // A name of * stands for the joystick's own, hence "Fake Pad" below. The old mapping is replaced
  // whole, so its type is gone too.
  KIV_GameControllerAddMapping((kPlainGuid + std::string(",*,b:b1")).c_str());
  report("b1=1");
  // The controller's event is queued ahead of the joystick event that caused it.
  EXPECT_EQ(takeEvents(), (Texts{"remapped", "b down", "down 1"}));
  EXPECT_EQ(KIV_GameControllerGetType(controller_), KIV_GAMECONTROLLERTYPE_UNKNOWN);
  EXPECT_STREQ(KIV_GameControllerName(controller_), "Fake Pad");
  EXPECT_STREQ(KIV_GameControllerNameForIndex(0), "Fake Pad");
  EXPECT_EQ(adoptText(KIV_GameControllerMapping(controller_)), kPlainGuid + std::string(",*,b:b1,platform:Android"));
}

TEST_F(Controller, TakesUpAMappingForItsCrcButNotForAnother) {
  map("a:b0");
  // Bytes 2 and 3 are 21 43, low byte first, so the crc is 0x4321.
  joystick_ = open({.guid = guid("05002143341200007856000000000000")});
  controller_ = KIV_GameControllerOpen(KIV_NumJoysticks() - 1);
  KIV_JoystickClose(joystick_);
  takeEvents();
  // Only the second has the pad's crc, so there is one "remapped". Until then the mapping without
  // a crc serves.
  for (const char* crc : {"1234", "4321"}) map(std::string("b:b0,crc:") + crc);
  report("b0=1");
  EXPECT_EQ(takeEvents(), (Texts{"remapped", "b down", "down 0"}));
  EXPECT_THAT(adoptText(KIV_GameControllerMapping(controller_)), testing::HasSubstr(",Pad,b:b0,crc:4321,"));
}

TEST_F(Controller, GuideStaysDownForAQuarterOfASecond) {
  openWith("guide:b0");
  report("b0=1");
  advanceClock(100);
  // The press has lasted 100 ms, less than 250, so its release is held back. The second press
  // gives no event, as the guide still counts as down, but it starts the time again: 249 ms later,
  // 349 after the first press, there is still no up.
  report("b0=0");
  report("b0=1");
  report("b0=0");
  updateAfter(249);
  EXPECT_EQ(takeControllerEvents(), Texts{"guide down"});
  updateAfter(1);
  updateAfter(1);
  EXPECT_EQ(takeControllerEvents(), Texts{"guide up"});

  report("b0=1");
  // Held for the full 250 ms, so the up goes out with the release and needs no update.
  advanceClock(250);
  report("b0=0");
  EXPECT_EQ(takeControllerEvents(), (Texts{"guide down", "guide up"}));
}

TEST_F(Controller, RemovalBringsEverythingToRest) {
  openWith("leftx:a0~,a:+a1~");  // Neither is at rest where its joystick axis is.
  // With both axes at 0, a0~ gives leftx -1 and +a1~ gives the far end of its half, which presses
  // a. These are let go first, while the joystick's own removal comes last.
  unplug(KIV_JoystickInstanceID(joystick_));
  EXPECT_EQ(takeEvents(), (Texts{"a up", "leftx 0", "controller removed", "removed"}));
  EXPECT_FALSE(KIV_GameControllerGetAttached(controller_));
}

TEST_F(Controller, StartAnnouncesThoseAlreadyThereAndWatchesOnce) {
  // Started on its own, so that the joysticks survive the quit of the game controllers below.
  start(KIV_INIT_JOYSTICK);
  plug();
  plug({.guid = hidGuid(1, 2)});
  KIV_QuitSubSystem(KIV_INIT_GAMECONTROLLER);
  takeEvents();
  start();
  plug({.guid = hidGuid(1, 2)});
  EXPECT_EQ(takeControllerEvents(), (Texts{"controller added 1", "controller added 2"}));
  EXPECT_FAILS(KIV_GameControllerOpen(0), nullptr, "Couldn't find mapping for device (0)");
}

TEST_F(Controller, IgnoresPushedEventsAboutInputsThatDoNotExist) {
  openWith("leftx:a200,a:h9.1");
  const KIV_JoystickID id = KIV_JoystickInstanceID(joystick_);
  KIV_Event events[] = {{.joy_axis = {.type = KIV_JOYAXISMOTION, .which = id, .axis = 200, .value = 1}},
                        {.joy_hat = {.type = KIV_JOYHATMOTION, .which = id, .hat = 9, .value = 1}}};
  const joystick::Lock lock;
  for (KIV_Event& event : events) KIV_PushEvent(&event);
  EXPECT_EQ(takeControllerEvents(), Texts{});
}

TEST_F(Controller, WatcherMayCloseOrRemapItBetweenTwoBindings) {
  // Both take the bindings away while the button events go out. The first leaves controller_
  // pointing at a closed controller, which the next openWith closes once more.
  const std::function<void()> actions[] = {[&] { KIV_GameControllerClose(controller_); }, [] { map(""); }};
  for (const auto& action : actions) {
    openWith("a:h0.1,b:h0.1");
    const Watcher watcher(KIV_CONTROLLERBUTTONDOWN, action);
    report("h0=1");
    // One joystick event becomes both before the watchers see either.
    EXPECT_EQ(takeEvents(KIV_CONTROLLERBUTTONDOWN, KIV_CONTROLLERBUTTONDOWN), (Texts{"a down", "b down"}));
  }
}

TEST_F(Controller, IsRefusedOnceItOrItsJoystickIsClosed) {
  // openWith has already given back the test's own open of the joystick, so the second of these
  // takes away the one the controller holds.
  const std::function<void()> closings[] = {[&] { KIV_GameControllerClose(controller_); },
                                            [&] { KIV_JoystickClose(joystick_); }, KIV_Quit};
  KIV_Quit();
  start(KIV_INIT_JOYSTICK);  // Enough to open controllers, and to have them closed.
  for (const auto& close : closings) {
    openWith("a:b0");
    // A second open returns the same controller and is counted, so the close after it leaves the
    // controller working, as the effect shows.
    EXPECT_EQ(KIV_GameControllerOpen(KIV_NumJoysticks() - 1), controller_);
    KIV_GameControllerClose(controller_);
    EXPECT_EQ(KIV_GameControllerSendEffect(controller_, "abc", 3), 0);
    close();
    EXPECT_THAT(takeCalls(), testing::IsSupersetOf({"effect 3", "close"}));
    EXPECT_FAILS(KIV_GameControllerName(controller_), nullptr, invalid("gamecontroller"));
    EXPECT_FAILS(KIV_GameControllerGetButton(controller_, 0), 0, invalid("gamecontroller"));
    EXPECT_FAILS(KIV_GameControllerRumble(controller_, 1, 1, 1), -1, invalid("gamecontroller"));
    EXPECT_FAILS(KIV_GameControllerSetSensorEnabled(controller_, 1, KIV_TRUE), -1, kUnsupported);
    // Closing a closed controller leaves no error text. The exchange clears controller_, so the
    // next openWith closes null.
    EXPECT_FAILS((KIV_GameControllerClose(std::exchange(controller_, nullptr)), 0), 0, "");
  }
}

TEST_F(Controller, TouchpadTracksItsFingers) {
  openWith("");
  KIV_AddJoystickTouchpad(joystick_, 2);
  // Finger 1 is not down yet, so a report that it is up gives no event.
  KIV_PostJoystickTouchpad(joystick_, 0, 1, 0, 0.5f, 0.5f, 0);
  // Positions are clamped to between 0 and 1, so -1 and 2 become 0 and 1. The next report brings
  // just those values and gives no event.
  KIV_PostJoystickTouchpad(joystick_, 0, 1, 1, -1, 2, 0.5f);
  KIV_PostJoystickTouchpad(joystick_, 0, 1, 1, 0, 1, 0.5f);
  KIV_PostJoystickTouchpad(joystick_, 0, 1, 1, 0.25f, 1, 0.5f);
  // A lift keeps the last position and sets the pressure to 0, whatever the report says.
  KIV_PostJoystickTouchpad(joystick_, 0, 1, 0, 0, 0, 1);
  KIV_PostJoystickTouchpad(joystick_, 0, 2, 1, 0, 0, 1);
  KIV_PostJoystickTouchpad(joystick_, 1, 0, 1, 0, 0, 1);
  EXPECT_EQ(takeEvents(), (Texts{"touch 1 0 1 0.5", "slide 1 0.25 1 0.5", "lift 1 0.25 1 0"}));

  float x = 0;
  EXPECT_EQ(KIV_GameControllerGetTouchpadFinger(controller_, 0, 1, nullptr, &x, nullptr, nullptr), 0);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(KIV_GameControllerGetNumTouchpadFingers(controller_, 0), 2);
  EXPECT_FAILS(KIV_GameControllerGetNumTouchpadFingers(controller_, 1), -1, invalid("touchpad"));
  EXPECT_FAILS(KIV_GameControllerGetTouchpadFinger(controller_, 0, 2, nullptr, &x, &x, &x), -1, invalid("finger"));
}

TEST_F(Controller, SensorsShareOneSwitchAndReportOnlyWhileEnabled) {
  constexpr KIV_SensorType kAccelerometer = KIV_SENSORTYPE_ACCELEROMETER;
  constexpr KIV_SensorType kGyroscope = KIV_SENSORTYPE_GYROSCOPE;
  constexpr float kReading[] = {1, 2, 3, 4};
  openWith("");
  KIV_AddJoystickSensor(joystick_, kAccelerometer, 100);
  KIV_AddJoystickSensor(joystick_, kGyroscope, 250);
  EXPECT_EQ(KIV_GameControllerGetSensorDataRate(controller_, kGyroscope), 250);
  EXPECT_FAILS(KIV_GameControllerSetSensorEnabled(controller_, KIV_SENSORTYPE_GYROSCOPE_LEFT, 1), -1, kUnsupported);
  fake.broken = true;
  EXPECT_FAILS(KIV_GameControllerSetSensorEnabled(controller_, kGyroscope, KIV_TRUE), -1, "broken");
  fake.broken = false;
  EXPECT_FALSE(KIV_GameControllerIsSensorEnabled(controller_, kGyroscope));
  KIV_PostJoystickSensor(joystick_, kGyroscope, 5, kReading, 3);

  takeCalls();
  // The device is switched when the first sensor goes on and when the last goes off. In the second
  // round the accelerometer still holds it on after the gyroscope is off.
  for (const KIV_Bool on : {KIV_TRUE, KIV_FALSE}) {
    for (const auto type : {kGyroscope, kGyroscope, kAccelerometer}) {
      EXPECT_EQ(KIV_GameControllerSetSensorEnabled(controller_, type, on), 0);
    }
    // An event holds three values: a fourth is dropped, and for the reading of two below the third
    // is 0.
    KIV_PostJoystickSensor(joystick_, kGyroscope, 6, kReading, 4);
    KIV_PostJoystickSensor(joystick_, kGyroscope, 7, kReading + 2, 2);
  }
  EXPECT_EQ(takeCalls(), (Texts{"sensors 1", "sensors 0"}));
  EXPECT_EQ(takeEvents(), (Texts{"sensor 2 1 2 3 at 6", "sensor 2 3 4 0 at 7"}));

  std::array<float, 4> data{};
  uint64_t timestamp = 0;
  EXPECT_EQ(KIV_GameControllerGetSensorDataWithTimestamp(controller_, kGyroscope, &timestamp, data.data(), -1), 0);
  // Unlike the event, the stored reading keeps the third value from time 6 when the one at 7
  // brings two. A count of -1 yields three values, so the fourth stays 0.
  EXPECT_EQ(data, (std::array<float, 4>{3, 4, 3, 0}));
  EXPECT_EQ(timestamp, 7u);
}

}  // namespace
}  // namespace kiv::test
