// Watchers of joystick, controller and sensor events, the callback of KIV_FilterEvents and the callbacks of virtual
// joysticks, each calling what KIV_joystick.h, KIV_gamecontroller.h and KIV_sensor.h allow on a second thread, while
// this thread updates the sensors and the joysticks, whose watchers and callbacks read the joysticks and the sensors.
#include <atomic>

#include "fake_sensors.h"
#include "support/callback_table.h"
#include "support/test.h"

namespace kiv::test {
namespace {

using Desc = KIV_VirtualJoystickDesc;

// Counts the callbacks' work over both threads, hence atomic. The fixture sets it to 0 for each
// row and the test asks for more than 0, so a row whose callback is not reached fails.
std::atomic<int> calls = 0;

// Takes the sensor lock from inside whatever the joystick layer runs.
void touchTheGyroscope() {
  // The argument 1 is the place in the device list, not the instance id, which is 6 for this
  // sensor. Opening and closing in one go leaves the number of openings as it was.
  KIV_SensorClose(KIV_SensorOpen(1));
  ++calls;
}

// Takes the joystick lock from inside whatever the sensors post.
int readJoysticksOnReadings(void*, KIV_Event* event) {
  if (event->type == KIV_SENSORUPDATE) KIV_NumJoysticks();
  return 1;
}

void updateSensorsAndJoysticks() {
  KIV_SensorUpdate();
  KIV_GameControllerUpdate();
  // The readings posted on every pass are not fetched here, so they are dropped before they pile
  // up.
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

KIV_Joystick* attachAndOpen(Desc desc) {
  desc.version = KIV_VIRTUAL_JOYSTICK_DESC_VERSION;
  return KIV_JoystickOpen(KIV_JoystickAttachVirtualEx(&desc));
}

// A plain pointer will do: set_up writes it before the second thread starts, and from then on both
// threads just read it. Rows without a device of their own find a stale value here and must not
// use it.
KIV_Joystick* joystick = nullptr;
// Its lowest bit goes 1, 0, 1 and so on, so that successive calls ask for a change. The row that
// sets hints counts it up on both threads, so it is atomic, and one thread may see the same bit
// twice there.
std::atomic<int> flip = 0;

// A row whose second thread drives the joystick's device, whose callbacks touch the sensors.
CallbackRow deviceRow(std::string name, Desc desc, std::function<void()> provoke) {
  return {
      .name = std::move(name),
      .set_up = [desc] { joystick = attachAndOpen(desc); },
      .provoke = std::move(provoke),
      .meanwhile = updateSensorsAndJoysticks,
  };
}

// A row whose watcher acts on the events of one type, which the second thread brings about.
CallbackRow watcherRow(std::string name, KIV_EventFilter watcher, std::function<void()> provoke) {
  return {
      .name = std::move(name),
      .set_up = [watcher] { KIV_AddEventWatch(watcher, nullptr); },
      .provoke = std::move(provoke),
      .meanwhile = updateSensorsAndJoysticks,
      .tear_down = [watcher] { KIV_DelEventWatch(watcher, nullptr); },
  };
}

void plugAndUnplugAController() {
  KIV_JoystickDetachVirtual(KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, 6, 15, 0));
}

void pressAndRelease() {
  // One call does half of what the name says: with flip at 0 the first call presses the button and
  // the second releases it. The update then lets the library notice the new state.
  KIV_JoystickSetVirtualButton(joystick, 0, static_cast<uint8_t>(++flip & 1));
  KIV_JoystickUpdate();
}

const CallbackRow kRows[] = {
    watcherRow(
        "ControllerWatcherOpensAndClosesASensor",
        [](void*, KIV_Event* event) {
          if (event->type == KIV_CONTROLLERDEVICEADDED) KIV_SensorOpen(1);
          if (event->type == KIV_CONTROLLERDEVICEREMOVED) KIV_SensorClose(KIV_SensorFromInstanceID(6));
          if (event->type == KIV_CONTROLLERDEVICEREMOVED) ++calls;
          return 1;
        },
        plugAndUnplugAController),
    {
        .name = "JoystickWatcherReadsStateAndSensors",
        .set_up =
            [] {
              joystick = attachAndOpen({.button_count = 1});
              KIV_AddEventWatch(
                  [](void*, KIV_Event* event) {
                    if (event->type != KIV_JOYBUTTONDOWN) return 1;
                    KIV_JoystickGetButton(KIV_JoystickFromInstanceID(event->joy_button.which), 0);
                    touchTheGyroscope();
                    return 1;
                  },
                  nullptr);
            },
        .provoke = pressAndRelease,
        .meanwhile = updateSensorsAndJoysticks,
    },
    watcherRow(
        "SensorWatcherClosesAndReopensItsSensor",
        [](void*, KIV_Event* event) {
          // The accelerometer, which the fixture keeps open, reports as well with id 5. Its
          // readings must not close the gyroscope.
          if (event->type != KIV_SENSORUPDATE || event->sensor.which != 6) return 1;
          KIV_SensorClose(KIV_SensorFromInstanceID(6));
          KIV_SensorOpen(1);
          KIV_JoystickFromInstanceID(0);
          ++calls;
          return 1;
        },
        [] {
          // Each round adds an opening that the row does not take back, while the watcher's close
          // and reopening cancel out. So the gyroscope is open for the update below and has a
          // reading to post.
          KIV_SensorOpen(1);
          KIV_SensorUpdate();
        }),
    {
        .name = "WatcherSetsTheHintsOfJoysticksAndControllers",
        .set_up =
            [] {
              joystick = attachAndOpen({.button_count = 1});
              KIV_AddEventWatch(
                  [](void*, KIV_Event* event) {
                    if (event->type != KIV_USEREVENT) return 1;
                    // Odd codes give the hints a value and even ones null, so the hints keep
                    // changing while the other thread updates the joysticks.
                    const char* value = event->user.code & 1 ? "0x1234/0x5678" : nullptr;
                    for (const char* hint : {"KIV_GAMECONTROLLER_IGNORE_DEVICES", "KIV_JOYSTICK_WHEEL_DEVICES",
                                             "KIV_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "KIV_JOYSTICK_HIDAPI_XBOX"}) {
                      KIV_SetHint(hint, value);
                    }
                    ++calls;
                    return 1;
                  },
                  nullptr);
            },
        .provoke =
            [] {
              KIV_Event event = {.user = {.type = KIV_USEREVENT, .code = ++flip}};
              KIV_PushEvent(&event);
            },
        .meanwhile =
            [] {
              pressAndRelease();
              updateSensorsAndJoysticks();
            },
    },
    {
        .name = "FilterEventsCallbackLooksUpJoysticks",
        .set_up = [] { joystick = attachAndOpen({.button_count = 1}); },
        .provoke =
            [] {
              KIV_FilterEvents(
                  [](void*, KIV_Event* event) {
                    // Runs for what is in the queue, which the other thread's presses fill, so a
                    // round may find nothing. One call over all rounds is enough for the test.
                    ++calls;
                    return KIV_JoystickFromInstanceID(event->joy_button.which) != nullptr ? 1 : 0;
                  },
                  nullptr);
              // This row's meanwhile is pressAndRelease alone, which does not empty the queue, so
              // it is done here.
              KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
            },
        .meanwhile = pressAndRelease,
    },
    deviceRow("VirtualUpdateCallbackOpensASensor", {.Update = [](void*) { touchTheGyroscope(); }},
              [] { KIV_JoystickUpdate(); }),
    deviceRow("VirtualRumbleCallbackOpensASensor",
              {.Rumble =
                   [](void*, uint16_t, uint16_t) {
                     touchTheGyroscope();
                     return 0;
                   }},
              [] { KIV_JoystickRumble(joystick, static_cast<uint16_t>(++flip & 1), 0, 0); }),
    deviceRow("VirtualTriggerRumbleCallbackOpensASensor",
              {.RumbleTriggers =
                   [](void*, uint16_t, uint16_t) {
                     touchTheGyroscope();
                     return 0;
                   }},
              [] { KIV_JoystickRumbleTriggers(joystick, static_cast<uint16_t>(++flip & 1), 0, 0); }),
    deviceRow("VirtualLedCallbackOpensASensor",
              {.SetLED =
                   [](void*, uint8_t, uint8_t, uint8_t) {
                     touchTheGyroscope();
                     return 0;
                   }},
              [] { KIV_JoystickSetLED(joystick, static_cast<uint8_t>(++flip & 1), 0, 0); }),
    deviceRow("VirtualEffectCallbackOpensASensor",
              {.SendEffect =
                   [](void*, const void*, int) {
                     touchTheGyroscope();
                     return 0;
                   }},
              [] { KIV_JoystickSendEffect(joystick, "", 1); }),
    deviceRow("VirtualPlayerIndexCallbackOpensASensor", {.SetPlayerIndex = [](void*, int) { touchTheGyroscope(); }},
              [] { KIV_JoystickSetPlayerIndex(joystick, ++flip & 1); }),
};

// The members bring the library up before the constructor's body opens a sensor and attaches a
// device. At the end the destructor's body removes the watcher first, and then the members go in
// reverse order.
class JoystickAndSensorCallbacks : public testing::TestWithParam<CallbackRow> {
 protected:
  JoystickAndSensorCallbacks() {
    calls = 0;
    // Gives each KIV_SensorUpdate an open sensor with a reading to post, so that
    // readJoysticksOnReadings runs whatever the row does.
    KIV_SensorOpen(0);
    KIV_AddEventWatch(readJoysticksOnReadings, nullptr);
    // And the sensors from inside every joystick update of this thread.
    attachAndOpen({.button_count = 1, .Update = [](void*) { KIV_SensorClose(KIV_SensorOpen(1)); }});
  }
  ~JoystickAndSensorCallbacks() override { KIV_DelEventWatch(readJoysticksOnReadings, nullptr); }

  // The comma yields true, but the assignment is what counts: as a member ahead of started_ it
  // resets the fake before KIV_Init reaches the driver.
  const bool fresh_ = (fake = {.reading = {1, 2, 3}}, true);
  // Also ahead of started_, so the variable is set while KIV_Init runs and is put back after
  // KIV_Quit.
  const ScopedEnv no_accelerometer_{"KIV_ACCELEROMETER_AS_JOYSTICK", "0"};
  Started started_{KIV_INIT_SENSOR | KIV_INIT_GAMECONTROLLER};
};

TEST_P(JoystickAndSensorCallbacks, RunBesideTheOtherPaths) {
  CallbackRow row = GetParam();
  row.rounds = 2000;  // Each round is short, and the two threads must meet inside it.
  runRow(row);
  EXPECT_GT(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, JoystickAndSensorCallbacks, testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace kiv::test
