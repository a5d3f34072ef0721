/*
 * Defines a table of driver functions over one global, `fake`, so that the library's joystick code
 * runs against devices that exist only in memory. Tests change the device list with plug and
 * unplug, the library reads it through the table, and each output that it sends back is kept as a
 * text in `fake.calls`. Input comes back the other way: takeEvents empties the library's event
 * queue and turns its entries into texts. The fixture starts the library before a test and
 * afterwards quits it, then resets `fake`.
 */
#include "rig.h"

#include <sstream>

namespace kiv::test {

FakeDriver fake;

namespace {

// Joins its arguments with single spaces. A uint8_t would be streamed as a character, so callers
// put a unary + before such values to print them as numbers.
std::string words(const auto& first, const auto&... rest) {
  std::ostringstream text;
  ((text << first), ..., (text << ' ' << rest));
  return text.str();
}

// Records the call before it looks at `broken`, so a failing output still shows up in takeCalls.
// It also checks that the library holds the joystick lock whenever it reaches the driver.
int output(const auto&... call) {
  EXPECT_TRUE(KIV_JoysticksLocked());
  fake.calls.push_back(words(call...));
  return fake.broken ? KIV_SetError("broken") : 0;
}

int openDevice(KIV_Joystick* joystick, int index) {
  // A copy, so that `on_open` stays alive while it runs even if it changes the device list.
  const FakeDevice device = fake.devices.at(index);
  joystick->axis_count = device.axes;
  joystick->button_count = device.buttons;
  joystick->hat_count = device.hats;
  // Runs last, so it can override the counts set above; its result becomes that of the open.
  return device.on_open ? device.on_open(*joystick) : 0;
}

std::string describe(const KIV_Event& event) {
  const KIV_ControllerTouchpadEvent& touch = event.controller_touchpad;
  const KIV_ControllerSensorEvent& sensor = event.controller_sensor;
  const auto finger = [&](const char* what) { return words(what, touch.finger, touch.x, touch.y, touch.pressure); };
  switch (event.type) {
    case KIV_JOYAXISMOTION: return words("axis", +event.joy_axis.axis, event.joy_axis.value);
    case KIV_JOYHATMOTION: return words("hat", +event.joy_hat.hat, +event.joy_hat.value);
    case KIV_JOYBUTTONDOWN: return words("down", +event.joy_button.button);
    case KIV_JOYBUTTONUP: return words("up", +event.joy_button.button);
    case KIV_JOYDEVICEADDED: return words("added", event.joy_device.which);
    case KIV_JOYDEVICEREMOVED: return "removed";
    case KIV_JOYBATTERYUPDATED: return words("battery", event.joy_battery.level);
    case KIV_CONTROLLERAXISMOTION:
      // Controller axis and button events are read through the joystick members of the event,
      // which relies on both kinds keeping these fields in the same place.
      return words(KIV_GameControllerGetStringForAxis(event.joy_axis.axis), event.joy_axis.value);
    case KIV_CONTROLLERBUTTONDOWN: return words(KIV_GameControllerGetStringForButton(event.joy_button.button), "down");
    case KIV_CONTROLLERBUTTONUP: return words(KIV_GameControllerGetStringForButton(event.joy_button.button), "up");
    case KIV_CONTROLLERDEVICEADDED: return words("controller added", event.joy_device.which);
    case KIV_CONTROLLERDEVICEREMOVED: return "controller removed";
    case KIV_CONTROLLERDEVICEREMAPPED: return "remapped";
    case KIV_CONTROLLERTOUCHPADDOWN: return finger("touch");
    case KIV_CONTROLLERTOUCHPADMOTION: return finger("slide");
    case KIV_CONTROLLERTOUCHPADUP: return finger("lift");
    case KIV_CONTROLLERSENSORUPDATE:
      return words("sensor", sensor.sensor, sensor.data[0], sensor.data[1], sensor.data[2], "at", sensor.timestamp_us);
    case KIV_CONTROLLERSTEAMHANDLEUPDATED: return "handle";
    default: return words("event", event.type);
  }
}

}  // namespace

KIV_JoystickID plug(FakeDevice device) {
  const joystick::Lock lock;
  device.id = KIV_NextJoystickInstanceID();
  // The device is listed before the library is told of it, and under the same lock, so whoever
  // handles the news can already find its id.
  fake.devices.push_back(device);
  KIV_PostJoystickAdded(device.id);
  return device.id;
}

void unplug(KIV_JoystickID id) {
  const joystick::Lock lock;
  // Later devices move down by one index, while their ids stay. An unknown id erases nothing, but
  // its removal is still posted.
  std::erase_if(fake.devices, [=](const FakeDevice& device) { return device.id == id; });
  KIV_PostJoystickRemoved(id);
}

Texts takeCalls() { return std::exchange(fake.calls, {}); }

// Empties the whole queue: events outside the range are dropped, not left for a later call. Asking
// for button presses alone therefore also discards the axis events.
Texts takeEvents(KIV_EventType first, KIV_EventType last) {
  Texts texts;
  for (KIV_Event event; KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT) > 0;) {
    if (event.type >= first && event.type <= last) texts.push_back(describe(event));
  }
  return texts;
}

std::string adoptText(char* text) {
  std::string copy = text ? text : "null";
  KIV_free(text);
  return copy;
}

// The library keeps `this` as the watch's userdata, so the object must stay where it is until the
// destructor removes the same pair.
Watcher::Watcher(KIV_EventType type, std::function<void()> action) : type_(type), action_(std::move(action)) {
  KIV_AddEventWatch(watch, this);
}

Watcher::~Watcher() { KIV_DelEventWatch(watch, this); }

int Watcher::watch(void* self, KIV_Event* event) {
  const auto& watcher = *static_cast<Watcher*>(self);
  if (event->type == watcher.type_) watcher.action_();
  return 1;
}

Rig::Rig() { start(); }

// Quitting comes first because the driver's Quit still writes to `fake`. The members go after this
// body, so `leaks_` ends its check once the library is down.
Rig::~Rig() {
  KIV_Quit();
  fake = {};
}

// ASSERT_EQ returns from the function around it, which a constructor does not allow; hence a void
// function of its own.
void Rig::start(KIV_InitFlags flags) { ASSERT_EQ(KIV_Init(flags), 0) << KIV_GetError(); }

KIV_Joystick* Rig::open(FakeDevice device) {
  plug(std::move(device));
  // plug appends, so the new device has the last index: 0 for the first one, 1 for the second.
  KIV_Joystick* joystick = KIV_JoystickOpen(static_cast<int>(fake.devices.size()) - 1);
  takeEvents();
  takeCalls();
  return joystick;
}

void Rig::updateAfter(uint64_t milliseconds) {
  // The clock moves first, so that the update finds timeouts of up to this length expired.
  advanceClock(milliseconds);
  KIV_JoystickUpdate();
}

}  // namespace kiv::test

using kiv::test::fake;
using kiv::test::output;

// The entries capture nothing and get no context from the library, which is why their state is
// global. An index out of range throws from at().
const KIV_JoystickDriver HIDAPI_JoystickDriver = {
    .Init = [] { return 0; },
    .GetCount = [] { return static_cast<int>(fake.devices.size()); },
    .Detect = [] {},
    .GetDeviceName = [](int index) { return fake.devices.at(index).name; },
    .GetDevicePath = [](int index) { return fake.devices.at(index).path; },
    .GetDeviceSteamVirtualGamepadSlot = [](int index) { return fake.devices.at(index).slot; },
    .GetDevicePlayerIndex = [](int index) { return fake.devices.at(index).player; },
    .SetDevicePlayerIndex = [](int index, int player) { output("device", index, "is player", player); },
    .GetDeviceGUID = [](int index) { return fake.devices.at(index).guid; },
    .GetDeviceInstanceID = [](int index) { return fake.devices.at(index).id; },
    .Open = kiv::test::openDevice,
    .Rumble = [](KIV_Joystick*, uint16_t low, uint16_t high) { return output("rumble", low, high); },
    .RumbleTriggers = [](KIV_Joystick*, uint16_t left, uint16_t right) { return output("triggers", left, right); },
    .GetCapabilities = [](KIV_Joystick*) { return KIV_JOYCAP_RUMBLE; },
    .SetLED = [](KIV_Joystick*, uint8_t red, uint8_t green,
                 uint8_t blue) { return output("led", +red, +green, +blue); },
    .SendEffect = [](KIV_Joystick*, const void*, int size) { return output("effect", size); },
    .SetSensorsEnabled = [](KIV_Joystick*, bool enabled) { return output("sensors", enabled); },
    .Update = [](KIV_Joystick*) {},
    .Close = [](KIV_Joystick*) { output("close"); },
    .Quit =
        [] {
          // The list is cleared but `calls` is kept, so a test that restarts the library begins
          // without devices and can still read "quit".
          output("quit");
          fake.devices.clear();
        },
    .GetGamepadMapping =
        [](int index, KIV_GamepadMapping* mapping) {
          const auto& description = fake.devices.at(index).description;
          if (description) *mapping = *description;
          return description.has_value();
        },
};

// The rest of the HIDAPI interface gives fixed answers: it claims no device and knows no type for
// a GUID.
void HIDAPI_UpdateAllDevices() {}
bool HIDAPI_HandlesDevice(uint16_t, uint16_t, uint16_t, const char*) { return false; }
KIV_JoystickType HIDAPI_JoystickTypeForGUID(KIV_JoystickGUID) { return KIV_JOYSTICKTYPE_UNKNOWN; }
KIV_GameControllerType HIDAPI_ControllerTypeForGUID(KIV_JoystickGUID) { return KIV_GAMECONTROLLERTYPE_UNKNOWN; }
