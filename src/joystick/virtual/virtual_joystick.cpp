// The driver of the joysticks that the application makes up and moves itself.
#include <algorithm>
#include <bit>
#include <iterator>
#include <span>

#include "base/support/callback_calls.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/string.h"
#include "base/support/vector.h"
#include "joystick/core.h"
#include "joystick/identity.h"

// The application fills this struct and hands it over by pointer, so a change of its size has to
// stop the build.
static_assert(sizeof(KIV_VirtualJoystickDesc) == 88);

using namespace kiv::joystick;

namespace {

using Desc = KIV_VirtualJoystickDesc;

// One attached device, owned by the devices vector. While it is open, its joystick field and the
// joystick's driver_data point at each other, and unbind clears both together. The three input
// vectors hold the values last set, which VIRTUAL_Update reports.
struct KIV_VirtualJoystick {
  kiv::String name;
  KIV_JoystickGUID guid{};
  // The application's description, with the empty masks of a game controller filled in by
  // shapeAsController.
  Desc desc{};
  kiv::Vector<int16_t> axes;
  kiv::Vector<uint8_t> buttons;
  kiv::Vector<uint8_t> hats;
  // Stays -1 until the device is in the list. It finds the device again after positions have
  // shifted.
  KIV_JoystickID instance_id = -1;
  KIV_Joystick* joystick = nullptr;             // While it is open.
  uint64_t calls = kiv::CallbackCall::newId();  // Of its callbacks, which a detach waits for.
};

using Devices = kiv::Vector<kiv::Owned<KIV_VirtualJoystick>>;

// A position here is the index that the driver functions take. Erasing a device shifts the later
// ones down, so anything that outlasts the lock keeps an instance id instead. The vector's address
// also marks this driver's callback calls.
constinit Devices& devices = kiv::immortal<Devices>();

// By KIV_JoystickType.
constexpr const char* kDefaultNames[] = {
    "Virtual Joystick",  "Virtual Controller", "Virtual Wheel",    "Virtual Arcade Stick", "Virtual Flight Stick",
    "Virtual Dance Pad", "Virtual Guitar",     "Virtual Drum Kit", "Virtual Arcade Pad",   "Virtual Throttle",
};

// A type past the end of the table gets the name at index 0, "Virtual Joystick".
const char* nameOf(const Desc& desc) {
  return desc.name ? desc.name : kDefaultNames[desc.type < std::size(kDefaultNames) ? desc.type : 0];
}

// lowBits(3) is 0b111. A count of 32 or more is handled apart, since shifting a 32-bit value by 32
// is undefined.
constexpr uint32_t lowBits(int count) { return count >= 32 ? ~uint32_t{0} : (uint32_t{1} << count) - 1; }

// The inputs go to the elements of the mask in order. Gives -1 for an element that gets none.
int inputOf(int element, uint32_t mask, int input_count) {
  // The set bits below an element count the inputs already given out. With mask 0b1011, element 3
  // has two set bits below it and gets input 2, while element 2 is not in the mask and gets -1.
  // With only two inputs, element 3 gets -1 as well.
  const int input = std::popcount(mask & lowBits(element));
  return (mask >> element & 1) && input < input_count ? input : -1;
}

// Fills in the masks that the application left at zero and puts the triggers at rest. The axes
// must already have their size, because this writes into them.
void shapeAsController(KIV_VirtualJoystick& device) {
  Desc& desc = device.desc;
  // Rounds down to whole pairs: three axes give 2, hence the default mask 0b11, and the third axis
  // stays unmapped.
  const int paired_axes = std::min<int>(desc.axis_count, KIV_CONTROLLERAXIS_COUNT) / 2 * 2;
  if (desc.button_mask == 0) desc.button_mask = lowBits(desc.button_count);
  if (desc.axis_mask == 0) desc.axis_mask = lowBits(paired_axes);
  for (const int trigger : {KIV_CONTROLLERAXIS_LEFTTRIGGER, KIV_CONTROLLERAXIS_RIGHTTRIGGER}) {
    const int axis = inputOf(trigger, desc.axis_mask, desc.axis_count);
    // A trigger rests at the low end of its range. Left at 0, it would read as half pulled until
    // the application first set it.
    if (axis >= 0) device.axes[axis] = KIV_JOYSTICK_AXIS_MIN;
  }
}

// Builds a device that is not yet in the list and has no instance id. If an allocation fails, the
// result is null and the part already built is freed with its owner.
kiv::Owned<KIV_VirtualJoystick> makeDevice(const Desc& desc) {
  auto device = kiv::make<KIV_VirtualJoystick>();
  if (!device || !device->name.assign(nameOf(desc)) || !device->axes.resize(desc.axis_count) ||
      !device->buttons.resize(desc.button_count) || !device->hats.resize(desc.hat_count)) {
    return nullptr;
  }
  device->desc = desc;
  device->guid = KIV_MakeJoystickGUID(kBusVirtual, desc.vendor_id, desc.product_id, 0, nullptr, device->name.get(),
                                      kVirtualSignature, static_cast<uint8_t>(desc.type));
  // Works on the device's own copy of the description, so it comes after the copy and after the
  // axes are sized.
  if (desc.type == KIV_JOYSTICKTYPE_GAMECONTROLLER) shapeAsController(*device);
  return device;
}

// Null once the device is detached or the joystick closed, which any callback or watcher may bring about.
KIV_VirtualJoystick* boundTo(const KIV_Joystick* joystick) {
  // Another driver's joystick keeps something else in driver_data, so the driver is compared
  // before the cast.
  if (joystick->driver != &VIRTUAL_JoystickDriver) return nullptr;
  return static_cast<KIV_VirtualJoystick*>(joystick->driver_data);
}

// Cuts both links at once. On a device that is not open it does nothing, so a close after a detach
// is harmless.
void unbind(KIV_VirtualJoystick& device) {
  if (device.joystick) std::exchange(device.joystick, nullptr)->driver_data = nullptr;
}

KIV_VirtualJoystick* deviceWithId(KIV_JoystickID instance_id) {
  for (const auto& device : devices) {
    if (device->instance_id == instance_id) return device.get();
  }
  return nullptr;
}

// Calls the application with the lock let go, unless the application holds it itself. The device may be detached and
// freed meanwhile, and the joystick closed.
template <class Callback, class... Arguments>
auto callOut(const KIV_VirtualJoystick& device, Callback Desc::*callback, Arguments... arguments) {
  // The function and userdata are read out while the lock is held, because the device may be gone
  // once it is let go.
  const auto function = device.desc.*callback;
  void* const userdata = device.desc.userdata;
  // Registered before the lock is let go, so a detach on another thread cannot miss this call.
  // Locals end in reverse order, so unlocked ends before the call does.
  const kiv::CallbackCall call(&devices, device.calls);
  const Unlocked unlocked;
  return function(userdata, arguments...);
}

// Guards the callbacks that return a result: a detached or closed device fails with a message, an
// absent callback is unsupported, and otherwise the callback's own result is passed on.
template <class Callback, class... Arguments>
int callBack(KIV_Joystick* joystick, const char* what, Callback Desc::*callback, Arguments... arguments) {
  const KIV_VirtualJoystick* device = boundTo(joystick);
  if (!device) return kiv::fail("%s failed, device disconnected", what);
  if (!(device->desc.*callback)) return kiv::unsupported();
  return callOut(*device, callback, arguments...);
}

// Only stores the value. The joystick core hears of it when VIRTUAL_Update next runs reportInputs.
template <class Value>
int setInput(KIV_Joystick* joystick, kiv::Vector<Value> KIV_VirtualJoystick::*inputs, const char* kind, int number,
             Value value) {
  return withJoystick(joystick, -1, [=](const KIV_Joystick& open) -> int {
    KIV_VirtualJoystick* device = boundTo(&open);
    if (!device) return kiv::fail("Invalid joystick");
    if (!(device->*inputs).hasIndex(number)) return kiv::fail("Invalid %s index", kind);
    (device->*inputs)[number] = value;
    return 0;
  });
}

// Posts the current value of each input, changed or not, up to kMaxReportedInputs.
template <class Value>
void reportInputs(KIV_Joystick* joystick, kiv::Vector<Value> KIV_VirtualJoystick::*inputs,
                  int (*report)(KIV_Joystick*, uint8_t, Value)) {
  for (int number = 0; number < kMaxReportedInputs; ++number) {
    const KIV_VirtualJoystick* device = boundTo(joystick);
    // Looked up anew in each round, since the report before it may have led to a close or a detach
    // that freed the device.
    if (!device || !(device->*inputs).hasIndex(number)) return;
    report(joystick, static_cast<uint8_t>(number), (device->*inputs)[number]);
  }
}

// Elements without an input are left untouched, so the caller clears the mapping first. With mask
// 0b101 and two inputs, element 0 gets input 0 and element 2 gets input 1.
void mapElements(std::span<KIV_InputMapping> elements, KIV_ControllerBindType kind, uint32_t mask, int input_count) {
  for (int element = 0; element < std::ssize(elements); ++element) {
    const int input = inputOf(element, mask, input_count);
    if (input >= 0) elements[element] = {.kind = kind, .target = input};
  }
}

// From the outbox, so that the call follows the events gathered before it, and no player assignment is interrupted.
void tellPlayerIndex(const KIV_Event& change) {
  // Runs later than the request, so it takes the lock itself and looks the device up by id. A
  // device detached in between is skipped.
  const Lock lock;
  const KIV_VirtualJoystick* device = deviceWithId(change.user.code);
  if (device && device->desc.SetPlayerIndex) callOut(*device, &Desc::SetPlayerIndex, change.user.windowid);
}

void VIRTUAL_SetDevicePlayerIndex(int index, int player_index) {
  // Without a callback there is nobody to tell, so nothing is queued.
  if (!devices[index]->desc.SetPlayerIndex) return;
  KIV_Event change = kiv::events::blankEvent(KIV_USEREVENT);
  change.user.code = devices[index]->instance_id;
  // The event only carries the number. A player index of -1 travels as 4294967295, which has the
  // same 32 bits.
  change.user.windowid = static_cast<uint32_t>(player_index);
  outbox().call(tellPlayerIndex, change);
}

int VIRTUAL_Open(KIV_Joystick* joystick, int index) {
  if (!devices.hasIndex(index)) return kiv::fail("No such device");
  KIV_VirtualJoystick& device = *devices[index];
  // One half of the link. The other is set below, once the joystick has the counts of its inputs.
  joystick->driver_data = &device;
  joystick->axis_count = device.desc.axis_count;
  joystick->button_count = device.desc.button_count;
  joystick->hat_count = device.desc.hat_count;
  device.joystick = joystick;
  return 0;
}

int VIRTUAL_Rumble(KIV_Joystick* joystick, uint16_t low_frequency, uint16_t high_frequency) {
  return callBack(joystick, "Rumble", &Desc::Rumble, low_frequency, high_frequency);
}

int VIRTUAL_RumbleTriggers(KIV_Joystick* joystick, uint16_t left, uint16_t right) {
  return callBack(joystick, "Rumble", &Desc::RumbleTriggers, left, right);
}

// A feature counts as present when its callback is set. A detached device has none.
uint32_t VIRTUAL_GetCapabilities(KIV_Joystick* joystick) {
  const KIV_VirtualJoystick* device = boundTo(joystick);
  if (!device) return 0;
  const Desc& desc = device->desc;
  return (desc.SetLED ? KIV_JOYCAP_LED : 0) | (desc.Rumble ? KIV_JOYCAP_RUMBLE : 0) |
         (desc.RumbleTriggers ? KIV_JOYCAP_RUMBLE_TRIGGERS : 0);
}

int VIRTUAL_SetLED(KIV_Joystick* joystick, uint8_t red, uint8_t green, uint8_t blue) {
  return callBack(joystick, "SetLED", &Desc::SetLED, red, green, blue);
}

// The data is handed on as a pointer while the lock may be let go, so it must stay valid until the
// callback returns.
int VIRTUAL_SendEffect(KIV_Joystick* joystick, const void* data, int size) {
  return callBack(joystick, "SendEffect", &Desc::SendEffect, data, size);
}

// The application's Update runs first, so values it sets go out in the same pass. It may also
// detach the device, so the pointer is not used after it.
void VIRTUAL_Update(KIV_Joystick* joystick) {
  if (const KIV_VirtualJoystick* device = boundTo(joystick); device && device->desc.Update) {
    callOut(*device, &Desc::Update);
  }
  reportInputs(joystick, &KIV_VirtualJoystick::axes, KIV_PostJoystickAxis);
  reportInputs(joystick, &KIV_VirtualJoystick::buttons, KIV_PostJoystickButton);
  reportInputs(joystick, &KIV_VirtualJoystick::hats, KIV_PostJoystickHat);
}

// The device stays in the list and can be opened again. After a detach there is no link left and
// nothing to do.
void VIRTUAL_Close(KIV_Joystick* joystick) {
  if (KIV_VirtualJoystick* device = boundTo(joystick)) unbind(*device);
}

void VIRTUAL_Quit() {
  // Unbound before the list frees them, so no open joystick keeps a pointer to a freed device.
  for (const auto& device : devices) unbind(*device);
  devices.reset();
}

bool VIRTUAL_GetGamepadMapping(int index, KIV_GamepadMapping* mapping) {
  const Desc& desc = devices[index]->desc;
  // Other types get no mapping from here, and the caller's struct is left as it was.
  if (desc.type != KIV_JOYSTICKTYPE_GAMECONTROLLER) return false;
  *mapping = {};
  // Covers the buttons that come before the touchpad button. That one and those after it stay
  // unmapped.
  mapElements(std::span(mapping->buttons).first<KIV_CONTROLLERBUTTON_TOUCHPAD>(), KIV_CONTROLLERBINDTYPE_BUTTON,
              desc.button_mask, desc.button_count);
  mapElements(mapping->axes, KIV_CONTROLLERBINDTYPE_AXIS, desc.axis_mask, desc.axis_count);
  return true;
}

}  // namespace

// Detect has nothing to look for, because attach and detach change the list and post the news
// themselves.
constexpr KIV_JoystickDriver VIRTUAL_JoystickDriver = {
    .Init = [] { return 0; },
    .GetCount = [] { return devices.count(); },
    .Detect = [] {},
    .GetDeviceName = [](int index) { return devices[index]->name.c_str(); },
    .GetDevicePath = [](int) -> const char* { return nullptr; },
    .GetDeviceSteamVirtualGamepadSlot = [](int) { return -1; },
    .GetDevicePlayerIndex = [](int) { return -1; },
    .SetDevicePlayerIndex = VIRTUAL_SetDevicePlayerIndex,
    .GetDeviceGUID = [](int index) { return devices[index]->guid; },
    .GetDeviceInstanceID = [](int index) { return devices[index]->instance_id; },
    .Open = VIRTUAL_Open,
    .Rumble = VIRTUAL_Rumble,
    .RumbleTriggers = VIRTUAL_RumbleTriggers,
    .GetCapabilities = VIRTUAL_GetCapabilities,
    .SetLED = VIRTUAL_SetLED,
    .SendEffect = VIRTUAL_SendEffect,
    .SetSensorsEnabled = [](KIV_Joystick*, bool) -> int { return kiv::unsupported(); },
    .Update = VIRTUAL_Update,
    .Close = VIRTUAL_Close,
    .Quit = VIRTUAL_Quit,
    .GetGamepadMapping = VIRTUAL_GetGamepadMapping,
};

int KIV_JoystickAttachVirtual(KIV_JoystickType type, int axis_count, int button_count, int hat_count) {
  // Members not named here are zero, so such a device has no callbacks and takes its name from its
  // type.
  const Desc desc = {.version = KIV_VIRTUAL_JOYSTICK_DESC_VERSION,
                     .type = static_cast<uint16_t>(type),
                     .axis_count = static_cast<uint16_t>(axis_count),
                     .button_count = static_cast<uint16_t>(button_count),
                     .hat_count = static_cast<uint16_t>(hat_count)};
  return KIV_JoystickAttachVirtualEx(&desc);
}

int KIV_JoystickAttachVirtualEx(const KIV_VirtualJoystickDesc* desc) {
  if (!desc) return kiv::invalidParameter("desc");
  // Checked before the other members are read, as their meaning depends on the version.
  if (desc->version != KIV_VIRTUAL_JOYSTICK_DESC_VERSION) {
    return kiv::fail("Unsupported virtual joystick description version %d", desc->version);
  }
  const Lock lock;
  auto device = makeDevice(*desc);
  if (!device || !devices.push(std::move(device))) return kiv::outOfMemory();
  // The id is drawn only once the device is in the list, so a failed attach uses none up. It must
  // be set before the device is announced.
  const KIV_JoystickID instance_id = devices.back()->instance_id = KIV_NextJoystickInstanceID();
  KIV_PostJoystickAdded(instance_id);
  // Looks up the index among the devices of all drivers, which may differ from the position in
  // this list.
  return KIV_DeviceIndexForInstance(instance_id);
}

int KIV_JoystickDetachVirtual(int device_index) {
  // Kept outside the block, since it is needed after the device is freed.
  uint64_t calls = 0;
  {
    // The lock is held for this block only, because a callback under way may need it before it can
    // finish.
    const Lock lock;
    if (!KIV_JoystickIsVirtual(device_index)) return kiv::fail("Virtual joystick not found at provided index");
    // Turns the index among all devices into a position in this driver's list.
    const auto& device = devices[KIV_ResolveJoystickDriver(device_index)->index];
    // Copied first: the erase below frees the device and makes the reference stale.
    const KIV_JoystickID instance_id = device->instance_id;
    calls = device->calls;
    unbind(*device);
    devices.erase(&device);
    KIV_PostJoystickRemoved(instance_id);
  }
  // Once this returns, no callback of the device runs, so its userdata may go. Not where a caller up the stack holds
  // the lock, which a callback may be waiting for.
  if (!KIV_JoysticksLocked()) kiv::CallbackCall::awaitOthers(&devices, calls);
  return 0;
}

KIV_Bool KIV_JoystickIsVirtual(int device_index) {
  return withDevice(device_index, false, [](const Device& device) { return device.driver == &VIRTUAL_JoystickDriver; });
}

int KIV_JoystickSetVirtualAxis(KIV_Joystick* joystick, int axis, int16_t value) {
  return setInput(joystick, &KIV_VirtualJoystick::axes, "axis", axis, value);
}

int KIV_JoystickSetVirtualButton(KIV_Joystick* joystick, int button, uint8_t value) {
  return setInput(joystick, &KIV_VirtualJoystick::buttons, "button", button, value);
}

int KIV_JoystickSetVirtualHat(KIV_Joystick* joystick, int hat, uint8_t value) {
  return setInput(joystick, &KIV_VirtualJoystick::hats, "hat", hat, value);
}
