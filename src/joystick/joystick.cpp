// Opening and closing joysticks, and reading their state.
#include "joystick/joystick.h"

#include <algorithm>
#include <span>

#include "KIV_timer.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"
#include "joystick/controller/controller.h"
#include "joystick/core.h"
#include "joystick/device_lists.h"
#include "joystick/identity.h"
#include "joystick/virtual_gamepad_info.h"

using namespace kiv::joystick;

namespace {

// A count of 0 or less leaves the buffer empty and still succeeds; false means that memory ran
// out.
template <class T>
bool allocateInputs(kiv::Buffer<T>& inputs, int count) {
  if (count > 0) inputs = kiv::allocateZeroed<T>(count);
  return count <= 0 || inputs;
}

// Devices with just two axes are mostly digital pads, which say nothing until a direction is pressed.
bool restsAtZero(const KIV_Joystick& joystick) {
  // Reads the record's GUID, so completeRecord must have stored it before the call.
  const GuidInfo ids = shownIds(joystick.instance_id, joystick.guid);
  return joystick.axis_count == 2 || isZeroCentered(ids.vendor, ids.product);
}

// Fills in what the driver's Open leaves to the core. That call may have renamed or even dropped the device.
int completeRecord(KIV_Joystick& joystick) {
  // Looked up again by instance id, which stays with the joystick, while the index given to Open
  // may no longer fit.
  const int device_index = KIV_DeviceIndexForInstance(joystick.instance_id);
  if (device_index < 0) return kiv::fail("No such device");
  const Device device = *KIV_ResolveJoystickDriver(device_index);
  // The buffers take their sizes from the counts that the driver's Open has set, so this cannot
  // run before it.
  if (!joystick.name.assign(device.name()) || !joystick.path.assign(device.path()) ||
      !allocateInputs(joystick.axes, joystick.axis_count) || !allocateInputs(joystick.hats, joystick.hat_count) ||
      !allocateInputs(joystick.buttons, joystick.button_count)) {
    return kiv::outOfMemory();
  }
  joystick.guid = device.guid();
  if (restsAtZero(joystick)) {
    // The buffer is zeroed, so this declares 0 to be the initial value.
    // KIV_JoystickGetAxisInitialState then returns true with 0 before the axis has moved.
    for (int axis = 0; axis < joystick.axis_count; ++axis) joystick.axes[axis].has_initial_value = true;
  }
  joystick.is_game_controller = KIV_IsGameController(device_index);
  joystick.steam_handle = steamHandleOf(joystick.instance_id);
  return 0;
}

// Builds the record in full before it joins the open list, so a failure on the way just frees it.
// The caller adds it to the list and sets its reference count.
kiv::Owned<KIV_Joystick> openDevice(const Device& device) {
  auto joystick = kiv::make<KIV_Joystick>();
  if (!joystick) return kiv::outOfMemory();
  joystick->driver = device.driver;
  joystick->instance_id = device.instanceId();
  joystick->attached = true;
  joystick->led.resend = KIV_GetTicks();
  // A driver whose Open fails gets no Close; one whose Open succeeded does, even if the rest of
  // the record cannot be completed.
  if (device.driver->Open(joystick.get(), device.index) < 0) return kiv::failed();
  if (completeRecord(*joystick) < 0) {
    // Keeps the error from completeRecord as the one the caller sees, whatever Close reports.
    const kiv::KeepError reason;
    device.driver->Close(joystick.get());
    return kiv::failed();
  }
  return joystick;
}

// Accepts 0 to count - 1. With six axes, 5 passes, while 6 and -1 fail with "Joystick only has 6
// axes".
bool hasInput(int number, int count, const char* kind) {
  if (number >= 0 && number < count) return true;
  kiv::fail("Joystick only has %d %s", count, kind);
  return false;
}

}  // namespace

namespace kiv::joystick {

constinit OpenList<KIV_Joystick> open_joysticks;

// The check for public calls: unlike KIV_IsJoystickValid, it sets the error text.
bool validate(const KIV_Joystick* joystick) {
  if (KIV_IsJoystickValid(joystick)) return true;
  invalidParameter("joystick");
  return false;
}

}  // namespace kiv::joystick

bool KIV_IsJoystickValid(const KIV_Joystick* joystick) { return open_joysticks.contains(joystick); }

namespace {

KIV_Joystick* openJoystick(int device_index) {
  const Lock lock;
  const auto device = KIV_ResolveJoystickDriver(device_index);
  if (!device) return kiv::failed();
  // A second open of the same device shares the record, so each successful open needs its own
  // close.
  if (KIV_Joystick* open = KIV_JoystickFromInstanceID(device->instanceId())) {
    ++open->ref_count;
    return open;
  }

  auto fresh = openDevice(*device);
  if (!fresh) return kiv::failed();
  fresh->ref_count = 1;
  // Joins the open list before anything is posted, so that code run by the first events finds a
  // valid joystick.
  KIV_Joystick* joystick = open_joysticks.add(std::move(fresh));
  // The exchange happens before the call, so the record reads unknown when the level arrives. If
  // Open stored full, the post sees a change from unknown to full instead of full twice.
  KIV_PostJoystickBattery(joystick, std::exchange(joystick->power_level, KIV_JOYSTICKPOWER_UNKNOWN));
  joystick->driver->Update(joystick);
  return joystick;
}

}  // namespace

KIV_Joystick* KIV_JoystickOpen(int device_index) {
  KIV_Joystick* joystick = openJoystick(device_index);
  if (!joystick) return nullptr;
  // Its first events have been posted meanwhile, and a watcher, or a callback of the device, may have closed it.
  const Lock lock;
  // The pointer may be stale by now, so it is looked up in the open list before anyone reads
  // through it.
  return validate(joystick) ? joystick : nullptr;
}

void KIV_JoystickClose(KIV_Joystick* joystick) {
  const Lock lock;
  if (!validate(joystick) || !isLive(joystick)) return;
  // Rumble goes on while other opens remain; just the last close stops it.
  if (joystick->ref_count == 1) stopTimedRumble(*joystick);
  // The rumble callback runs with the lock let go: meanwhile the joystick may have been opened again, or closed.
  if (!KIV_IsJoystickValid(joystick) || !isLive(joystick) || --joystick->ref_count > 0) return;
  // The driver's Close comes while driver_data is still set, since it may need it.
  joystick->driver->Close(joystick);
  joystick->driver_data = nullptr;
  joystick->ref_count = 0;
  // Done while the record is still in the open list, because what is dropped here is found by this
  // pointer.
  kiv::controller::forgetJoystick(joystick);
  // Comes last, as the steps above still use the record.
  open_joysticks.retire(*joystick);
}

KIV_Joystick* KIV_JoystickFromInstanceID(KIV_JoystickID instance_id) {
  // openJoystick calls this with the lock already held, so the lock must allow nesting on one
  // thread.
  const Lock lock;
  return open_joysticks.find([=](const KIV_Joystick& open) { return open.instance_id == instance_id; });
}

const char* KIV_JoystickName(KIV_Joystick* joystick) {
  return withJoystick(joystick, nullptr,
                      [](const KIV_Joystick& open) { return shownName(open.instance_id, open.name.get()); });
}

const char* KIV_JoystickPath(KIV_Joystick* joystick) {
  return withJoystick(joystick, nullptr, [](const KIV_Joystick& open) -> const char* {
    // A joystick without a path is an error here, whereas KIV_JoystickGetSerial hands back what is
    // stored without a check.
    if (!open.path) return kiv::unsupported();
    // Points into the record's own string, so the caller must not free it or use it once the
    // record is gone.
    return open.path.get();
  });
}

const char* KIV_JoystickGetSerial(KIV_Joystick* joystick) {
  return withJoystick(joystick, nullptr, [](const KIV_Joystick& open) { return open.serial.get(); });
}

KIV_JoystickID KIV_JoystickInstanceID(KIV_Joystick* joystick) {
  return withJoystick(joystick, -1, &KIV_Joystick::instance_id);
}

KIV_Bool KIV_JoystickGetAttached(KIV_Joystick* joystick) {
  return withJoystick(joystick, false, &KIV_Joystick::attached);
}

KIV_JoystickGUID KIV_JoystickGetGUID(KIV_Joystick* joystick) { return withJoystick(joystick, {}, &KIV_Joystick::guid); }

// Gives the ids to show for this instance, which can differ from those in the GUID.
uint16_t KIV_JoystickGetVendor(KIV_Joystick* joystick) {
  return withJoystick(joystick, 0,
                      [](const KIV_Joystick& open) { return shownIds(open.instance_id, open.guid).vendor; });
}

uint16_t KIV_JoystickGetProduct(KIV_Joystick* joystick) {
  return withJoystick(joystick, 0,
                      [](const KIV_Joystick& open) { return shownIds(open.instance_id, open.guid).product; });
}

uint16_t KIV_JoystickGetProductVersion(KIV_Joystick* joystick) {
  // Taken from the GUID itself and not through shownIds, so it need not belong to the vendor and
  // product shown.
  return decodeGuid(KIV_JoystickGetGUID(joystick)).version;
}

uint16_t KIV_JoystickGetFirmwareVersion(KIV_Joystick* joystick) {
  return withJoystick(joystick, 0, &KIV_Joystick::firmware_version);
}

KIV_JoystickType KIV_JoystickGetType(KIV_Joystick* joystick) {
  return withJoystick(joystick, KIV_JOYSTICKTYPE_UNKNOWN, [](const KIV_Joystick& open) -> KIV_JoystickType {
    const KIV_JoystickType type = KIV_JoystickTypeForGUID(open.guid);
    // The GUID's type wins. If that is unknown, a joystick that had a mapping when opened counts
    // as a game controller, and one without stays unknown.
    return type == KIV_JOYSTICKTYPE_UNKNOWN && open.is_game_controller ? KIV_JOYSTICKTYPE_GAMECONTROLLER : type;
  });
}

KIV_JoystickPowerLevel KIV_JoystickCurrentPowerLevel(KIV_Joystick* joystick) {
  return withJoystick(joystick, KIV_JOYSTICKPOWER_UNKNOWN, &KIV_Joystick::power_level);
}

int KIV_JoystickNumAxes(KIV_Joystick* joystick) { return withJoystick(joystick, -1, &KIV_Joystick::axis_count); }

int KIV_JoystickNumHats(KIV_Joystick* joystick) { return withJoystick(joystick, -1, &KIV_Joystick::hat_count); }

int KIV_JoystickNumBalls(KIV_Joystick* joystick) { return withJoystick(joystick, -1, &KIV_Joystick::ball_count); }

int KIV_JoystickNumButtons(KIV_Joystick* joystick) { return withJoystick(joystick, -1, &KIV_Joystick::button_count); }

int16_t KIV_JoystickGetAxis(KIV_Joystick* joystick, int axis) {
  return withJoystick(joystick, 0, [=](const KIV_Joystick& open) -> int16_t {
    // A bad axis number gives 0, which is also a real position; the error text tells them apart.
    return hasInput(axis, open.axis_count, "axes") ? open.axes[axis].value : 0;
  });
}

KIV_Bool KIV_JoystickGetAxisInitialState(KIV_Joystick* joystick, int axis, int16_t* state) {
  return withJoystick(joystick, false, [=](const KIV_Joystick& open) {
    if (!hasInput(axis, open.axis_count, "axes")) return false;
    // Written for each axis that exists, even when the result is false, so the value means
    // something only with true. For a bad axis number nothing is written.
    kiv::storeIfWanted(state, open.axes[axis].initial_value);
    return open.axes[axis].has_initial_value;
  });
}

uint8_t KIV_JoystickGetHat(KIV_Joystick* joystick, int hat) {
  return withJoystick(joystick, 0, [=](const KIV_Joystick& open) -> uint8_t {
    // A bad hat number gives 0 as well, again with the error text set.
    return hasInput(hat, open.hat_count, "hats") ? open.hats[hat] : 0;
  });
}

uint8_t KIV_JoystickGetButton(KIV_Joystick* joystick, int button) {
  return withJoystick(joystick, 0, [=](const KIV_Joystick& open) -> uint8_t {
    // As with hats, 0 stands for a bad number too, so a caller who must know has to compare with
    // the button count.
    return hasInput(button, open.button_count, "buttons") ? open.buttons[button] : 0;
  });
}

int KIV_JoystickGetBall(KIV_Joystick* joystick, int ball, int* dx, int* dy) {
  return withJoystick(joystick, -1, [=](const KIV_Joystick& open) {
    if (!hasInput(ball, open.ball_count, "balls")) return -1;
    // The record holds no motion for balls, so an existing ball reports success with zeros. A bad
    // number returns -1 and leaves both outputs as they were.
    kiv::storeIfWanted(dx, 0);
    kiv::storeIfWanted(dy, 0);
    return 0;
  });
}
