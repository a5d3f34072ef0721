// The devices that the drivers list, open or not: their indexes, their arrival and their removal.
#include <algorithm>
#include <atomic>

#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/vector.h"
#include "events/queue.h"
#include "joystick/core.h"
#include "joystick/identity.h"
#include "joystick/virtual_gamepad_info.h"

using namespace kiv::joystick;

namespace {

// The counter is atomic because ids are handed out without the joystick lock. The remembered ids
// rely on that lock.
struct State {
  std::atomic<KIV_JoystickID> next_id = 0;
  kiv::Vector<KIV_JoystickID> remembered;  // By device index.
};

constinit State& state = kiv::immortal<State>();

// Calls `visit` in the order of the device indexes until it returns true; gives the index reached then, else -1.
template <class Visitor>
int findDevice(Visitor visit) {
  // `device_index` runs on across the drivers while `index` restarts for each one. With counts of
  // 2, 0 and 1, the last driver's device 0 has the device index 2. Each count is read once, so a
  // visitor must not add or remove devices.
  int device_index = 0;
  for (const KIV_JoystickDriver* driver : KIV_JoystickDriverList) {
    for (int index = 0, count = driver->GetCount(); index < count; ++index, ++device_index) {
      if (visit(Device{driver, index})) return device_index;
    }
  }
  return -1;
}

// The index that a device had until its removal, or -1.
int takeFormerIndex(KIV_JoystickID instance_id) {
  // Erasing moves the later entries down by one, just as the indexes of the remaining devices
  // move, so the list stays in step. The index is worked out first because the erase invalidates
  // `entry`. A second call for the same id finds nothing and gives -1.
  const KIV_JoystickID* entry = state.remembered.find([=](KIV_JoystickID id) { return id == instance_id; });
  if (!entry) return -1;
  const auto device_index = static_cast<int>(entry - state.remembered.begin());
  state.remembered.erase(entry);
  return device_index;
}

// Arrival events name a device index, so those not yet read must follow the removal of a device. Runs from the
// outbox, after the events gathered before the removal have been queued.
void KIV_DropQueuedDeviceEvents(const KIV_Event& removal) {
  // `removal` is never queued. It only carries two values through the outbox: the type of arrival
  // event to correct and the index that has gone.
  const KIV_EventType type = removal.type;
  const int removed_index = removal.joy_device.which;
  // Peeking without a buffer just counts the matching events.
  const int queued = KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_PEEK, type, type);
  kiv::Vector<KIV_Event> events;
  // If the buffer cannot be made, the queue is still untouched, since nothing has been taken out
  // yet.
  if (queued <= 0 || !events.resize(queued)) return;
  // The events leave the queue here and are put back below. A negative result means failure and is
  // treated as no events.
  events.truncate(std::max(KIV_PeepEvents(events.data(), queued, KIV_EVENTACTION_GET, type, type), 0));
  // Dropping must come before renumbering. With index 1 removed and 0, 1 and 2 queued, this leaves
  // 0 and 2, which then become 0 and 1. The other way round, the old 2 would turn into 1 and be
  // dropped as well.
  events.eraseIf([=](const KIV_Event& event) { return event.joy_device.which == removed_index; });
  for (KIV_Event& event : events) {
    if (event.joy_device.which > removed_index) --event.joy_device.which;
  }
  KIV_PeepEvents(events.data(), events.count(), KIV_EVENTACTION_ADD, type, type);
}

// -1 when the device needs none.
int initialPlayerIndex(const Device& device, int device_index) {
  // A slot, then the driver's own number, take precedence over a free index, and 0 is a valid
  // answer from both. They are used even if another device holds that number, since
  // KIV_AssignPlayerIndex moves the holder. Only game controllers get a free index when neither is
  // given.
  if (const int slot = device.gamepadSlot(); slot >= 0) return slot;
  if (const int own = device.driver->GetDevicePlayerIndex(device.index); own >= 0) return own;
  return KIV_IsGameController(device_index) ? firstFreePlayerIndex() : -1;
}

}  // namespace

namespace kiv::joystick {

std::optional<Device> deviceOf(KIV_JoystickID instance_id) {
  const int device_index = KIV_DeviceIndexForInstance(instance_id);
  // The test keeps an unknown id from reaching KIV_ResolveJoystickDriver, which would set the
  // error text.
  return device_index < 0 ? std::nullopt : KIV_ResolveJoystickDriver(device_index);
}

// The visitor stops at the first push that fails. The list is then short, but each entry still
// stands at its device's index, which skipping one would break.
void rememberDevices() {
  state.remembered.clear();
  findDevice([](const Device& device) { return !state.remembered.push(device.instanceId()); });
}

void forgetDevices() { state.remembered.reset(); }

}  // namespace kiv::joystick

// Counts up from 0 and takes no lock. A device that is unplugged and comes back is given a new id
// if its driver asks again.
KIV_JoystickID KIV_NextJoystickInstanceID() { return state.next_id++; }

std::optional<Device> KIV_ResolveJoystickDriver(int device_index) {
  int total = 0;
  if (device_index >= 0) {
    for (const KIV_JoystickDriver* driver : KIV_JoystickDriverList) {
      const int count = driver->GetCount();
      // Subtracting the devices of earlier drivers gives the driver's own number. With counts of 2
      // and 3, index 4 fails the first test, then 4 - 2 = 2 is below 3, so it is device 2 of the
      // second driver.
      if (device_index - total < count) return Device{driver, device_index - total};
      total += count;
    }
  }
  kiv::fail("There are %d joysticks available", total);
  return std::nullopt;
}

// Searches the drivers' current lists, so a device that its driver has already dropped gives -1
// even if it is still remembered.
int KIV_DeviceIndexForInstance(KIV_JoystickID instance_id) {
  return findDevice([=](const Device& device) { return device.instanceId() == instance_id; });
}

bool KIV_DriverGamepadMapping(int device_index, KIV_GamepadMapping* mapping) {
  return withDevice(device_index, false,
                    [=](const Device& device) { return device.driver->GetGamepadMapping(device.index, mapping); });
}

// The driver must list the device before calling this, since the index is looked up in its list.
void KIV_PostJoystickAdded(KIV_JoystickID instance_id) {
  const Lock lock;
  int device_index = KIV_DeviceIndexForInstance(instance_id);
  if (device_index < 0 || !isRunning()) return;
  // The new device has to be in the remembered order, or its later removal could not find the
  // index it had.
  rememberDevices();
  // Dereferencing is valid because the index was found under this same lock and nothing has
  // changed the lists since.
  if (const int player = initialPlayerIndex(*KIV_ResolveJoystickDriver(device_index), device_index); player >= 0) {
    KIV_AssignPlayerIndex(player, instance_id);
    device_index = KIV_DeviceIndexForInstance(instance_id);  // A virtual device's callback has run meanwhile.
  }
  // A device that vanished during the callback gets no arrival event. Here `which` is a device
  // index, whereas the removal event carries an instance id.
  if (device_index >= 0) post(KIV_JoyDeviceEvent{.type = KIV_JOYDEVICEADDED, .which = device_index});
}

// Works whether or not the driver still lists the device, because the former index comes from the
// remembered order.
void KIV_PostJoystickRemoved(KIV_JoystickID instance_id) {
  const Lock lock;
  const int former_index = takeFormerIndex(instance_id);
  // A joystick that is open stays open without its device. Its inputs are put to rest so that no
  // button or axis remains held, and then it is marked as detached.
  if (KIV_Joystick* joystick = KIV_JoystickFromInstanceID(instance_id)) {
    KIV_ReleaseJoystickInputs(joystick);
    joystick->attached = false;
  }
  post(KIV_JoyDeviceEvent{.type = KIV_JOYDEVICEREMOVED, .which = instance_id});
  // Without a remembered index there is nothing to renumber. Otherwise both kinds of arrival event
  // need it, as both name devices by index.
  if (former_index >= 0) {
    for (const KIV_EventType type : {KIV_JOYDEVICEADDED, KIV_CONTROLLERDEVICEADDED}) {
      KIV_Event removal = kiv::events::blankEvent(type);
      removal.joy_device.which = former_index;
      outbox().call(KIV_DropQueuedDeviceEvents, removal);
    }
  }
  releasePlayerIndex(instance_id);
}

// Valid device indexes run from 0 to one below this sum, but the number can change as soon as the
// lock is released.
int KIV_NumJoysticks() {
  const Lock lock;
  int total = 0;
  for (const KIV_JoystickDriver* driver : KIV_JoystickDriverList) total += driver->GetCount();
  return total;
}

const char* KIV_JoystickNameForIndex(int device_index) {
  return withDevice(device_index, nullptr,
                    [](const Device& device) { return shownName(device.instanceId(), device.name()); });
}

const char* KIV_JoystickPathForIndex(int device_index) {
  return withDevice(device_index, nullptr, [](const Device& device) -> const char* {
    // A driver may have no path for a device; the caller then gets an error text along with the
    // null.
    if (const char* path = device.path()) return path;
    return kiv::unsupported();
  });
}

KIV_JoystickID KIV_JoystickGetDeviceInstanceID(int device_index) {
  return withDevice(device_index, -1, &Device::instanceId);
}

// A bad index gives an all-zero GUID.
KIV_JoystickGUID KIV_JoystickGetDeviceGUID(int device_index) { return withDevice(device_index, {}, &Device::guid); }

// Vendor and product pass through shownIds, so they can differ from the ids in the device's GUID.
uint16_t KIV_JoystickGetDeviceVendor(int device_index) {
  return withDevice(device_index, 0,
                    [](const Device& device) { return shownIds(device.instanceId(), device.guid()).vendor; });
}

uint16_t KIV_JoystickGetDeviceProduct(int device_index) {
  return withDevice(device_index, 0,
                    [](const Device& device) { return shownIds(device.instanceId(), device.guid()).product; });
}

// Unlike vendor and product, the version is taken straight from the GUID. Decoding needs no lock,
// as the GUID is a copy.
uint16_t KIV_JoystickGetDeviceProductVersion(int device_index) {
  return decodeGuid(KIV_JoystickGetDeviceGUID(device_index)).version;
}

KIV_JoystickType KIV_JoystickGetDeviceType(int device_index) {
  return withDevice(device_index, KIV_JOYSTICKTYPE_UNKNOWN, [=](const Device& device) -> KIV_JoystickType {
    const KIV_JoystickType type = KIV_JoystickTypeForGUID(device.guid());
    // Being a game controller only fills the gap when the GUID gives no type: a listed wheel stays
    // a wheel even if it can be used as a controller.
    if (type == KIV_JOYSTICKTYPE_UNKNOWN && KIV_IsGameController(device_index)) return KIV_JOYSTICKTYPE_GAMECONTROLLER;
    return type;
  });
}
