/*
 * Keeps the joysticks that Java has announced in a linked list and posts an event when one comes
 * or goes. Java enters through the two native functions at the end, which pass on to
 * Android_JoystickAdd and Android_JoystickRemove; enlist does the listing, for the accelerometer
 * as well. Android_JoystickDetect has Java poll, and Java may add and remove devices before that
 * call returns, so a pointer or link found before it can't be relied on after it.
 */
#include "joystick/android/devices.h"

#include <bit>
#include <utility>

#include "KIV_hints.h"
#include "android/glue.h"
#include "android/jni/strings.h"
#include "android/natives.h"
#include "base/support/bytes.h"
#include "base/support/immortal.h"
#include "base/timer/deadline.h"
#include "joystick/hidapi/hidapi_joystick.h"
#include "joystick/identity.h"

using namespace kiv::joystick;
using namespace kiv::joystick::android;

namespace {

constexpr uint32_t kPollIntervalMs = 3000;
constexpr uint32_t kDpadButtons = 0xFu << KIV_CONTROLLERBUTTON_DPUP;

// A mask has no room for the last buttons, so a device with one of them claims them all.
constexpr uint32_t kAllButtons = UINT32_MAX;
// The highest button that input.cpp can report is 35, for key code 203.
constexpr int kMostButtons = 36;

constexpr Announcement kAccelerometer = {.device_id = INT32_MIN,
                                         .name = "Android Accelerometer",
                                         .descriptor = "Android Accelerometer",
                                         .is_accelerometer = true,
                                         .axis_count = 3,
                                         .axis_mask = 0x03};  // Two axes only, but stored GUIDs have it so.

struct State {
  Android_JoystickDevice* first = nullptr;
  int count = 0;
  Android_JoystickDevice accelerometer;  // Not allocated, or every application would seem to leak it.
  kiv::RateLimit<kPollIntervalMs> polls;
};

constinit State& state = kiv::immortal<State>();

// The link that points at the device, or else the null one at the end of the list.
Android_JoystickDevice*& linkTo(int device_id) {
  // Walking the links instead of the devices spares the first device a special case. With devices
  // 7 and 9 listed, the link for 9 is the next of 7, and assigning to it unlinks 9; the link for
  // an unknown id is the next of 9, where a new device is appended.
  Android_JoystickDevice** link = &state.first;
  while (*link && (*link)->device_id != device_id) link = &(*link)->next;
  return *link;
}

bool isUnwantedRemote(const Announcement& announced) {
  return announced.axis_count <= 1 && announced.hat_count <= 0 &&
         !KIV_GetHintBoolean("KIV_TV_REMOTE_AS_JOYSTICK", KIV_TRUE);
}

// Fills in all but the name. No device with this id may be listed.
void enlist(Android_JoystickDevice& device, const Announcement& announced) {
  const uint32_t buttons = announced.button_mask | (announced.hat_count > 0 ? kDpadButtons : 0);
  device.guid =
      KIV_MakeJoystickGUID(kBusBluetooth, announced.vendor, announced.product, 0, nullptr, announced.descriptor, 0, 0);
  // With the masks in the GUID, devices of one vendor and product but with different controls can
  // have different mappings. Only the low 16 bits fit, so buttons from 16 up leave no trace.
  kiv::storeLE(device.guid.data + kGuidVersionOffset, static_cast<uint16_t>(buttons));
  kiv::storeLE(device.guid.data + kGuidSignatureOffset, static_cast<uint16_t>(announced.axis_mask));

  device.device_id = announced.device_id;
  device.is_accelerometer = announced.is_accelerometer;
  // Counts up to the highest button, gaps included: buttons 0 and 1 plus a hat on 11 to 14 make
  // 0x7803, thus 15.
  device.button_count = buttons == kAllButtons ? kMostButtons : static_cast<int>(std::bit_width(buttons));
  device.axis_count = announced.axis_count;
  device.ball_count = announced.ball_count;
  device.instance_id = KIV_NextJoystickInstanceID();

  linkTo(device.device_id) = &device;
  ++state.count;
  // Posted last, when the device is complete and counted, because a watcher may look it up or even
  // cause its removal.
  KIV_PostJoystickAdded(device.instance_id);
}

}  // namespace

namespace kiv::joystick::android {

int deviceCount() { return state.count; }

Android_JoystickDevice* deviceAt(int index) {
  Android_JoystickDevice* device = state.first;
  // A negative index never counts down to 0, so it runs off the end and gives null as well.
  for (; device && index != 0; --index) device = device->next;
  return device;
}

Android_JoystickDevice* findDevice(int device_id) { return linkTo(device_id); }

void addAccelerometer() {
  if (findDevice(kAccelerometer.device_id)) return;
  // Starts from a fresh device, since enlist leaves joystick, dpad_state and next as they are.
  state.accelerometer = {.name = kAccelerometer.name};
  enlist(state.accelerometer, kAccelerometer);
}

void dropAccelerometer() {
  Android_JoystickDevice*& link = linkTo(kAccelerometer.device_id);
  if (!link) return;
  // Has to come before the reset below, which clears next and would cut off the devices behind
  // this one.
  link = link->next;
  --state.count;
  state.accelerometer = {};
}

std::optional<int> deviceIdOf(const KIV_Joystick& joystick) {
  if (joystick.driver != &Android_JoystickDriver || !joystick.driver_data) return std::nullopt;
  return static_cast<const Android_JoystickDevice*>(joystick.driver_data)->device_id;
}

}  // namespace kiv::joystick::android

void Android_JoystickDetect() {
  // Android_JoystickAdd comes back here while Java is polling; the limit keeps each announced
  // device from setting off another poll.
  if (state.polls.pass()) kiv::android::controller_manager.pollInputDevices();
}

int Android_JoystickAdd(const Announcement& announced) {
  // The same thread takes this again when Java announces devices from inside the poll below, so
  // the lock has to allow nesting.
  const Lock lock;
  if (isUnwantedRemote(announced) || findDevice(announced.device_id)) return -1;
  Android_JoystickDetect();
  if (!announced.name || HIDAPI_HandlesDevice(announced.vendor, announced.product, 0, announced.name)) return -1;
  if (findDevice(announced.device_id)) return -1;  // During either call Java may have announced it again.

  auto device = kiv::make<Android_JoystickDevice>();
  char* name = device ? KIV_MakeJoystickName(announced.vendor, announced.product, nullptr, announced.name) : nullptr;
  // Covers a failure of either allocation, as name stays null without a device.
  if (!name) return -1;
  device->name = name;
  device->name_storage = kiv::String::adopt(name);
  enlist(*device.release(), announced);
  return state.count;
}

int Android_JoystickRemove(int device_id) {
  const Lock lock;
  Android_JoystickDevice*& link = linkTo(device_id);
  if (!link) return -1;
  Android_JoystickDevice* device = std::exchange(link, link->next);
  --state.count;
  // The open joystick outlives its device. With this null, the driver's update and close find no
  // device and do nothing.
  if (device->joystick) device->joystick->driver_data = nullptr;
  // Posted once the device is off the list, but before it is destroyed, as the instance ID is read
  // from it.
  KIV_PostJoystickRemoved(device->instance_id);
  if (device != &state.accelerometer) kiv::destroy(device);
  return state.count;
}

jint KIV_NATIVE(KIVControllerManager, nativeAddJoystick)(JNIEnv* env, jclass, jint device_id, jstring name,
                                                         jstring descriptor, jint vendor_id, jint product_id,
                                                         jboolean accelerometer, jint button_mask, jint axis_count,
                                                         jint axis_mask, jint hat_count, jint ball_count) {
  const kiv::String name_text = kiv::jni::toUtf8(env, name);
  const kiv::String descriptor_text = kiv::jni::toUtf8(env, descriptor);
  if (descriptor && !descriptor_text) return -1;  // The device would get another GUID, and so another mapping.
  // The announcement only borrows both texts, so they must live until the call returns. A button
  // mask of -1 from Java becomes UINT32_MAX, which is kAllButtons.
  return Android_JoystickAdd({.device_id = device_id,
                              .name = name_text.get(),
                              .descriptor = descriptor_text.get(),
                              .vendor = static_cast<uint16_t>(vendor_id),
                              .product = static_cast<uint16_t>(product_id),
                              .is_accelerometer = accelerometer != JNI_FALSE,
                              .button_mask = static_cast<uint32_t>(button_mask),
                              .axis_count = axis_count,
                              .axis_mask = static_cast<uint32_t>(axis_mask),
                              .hat_count = hat_count,
                              .ball_count = ball_count});
}

jint KIV_NATIVE(KIVControllerManager, nativeRemoveJoystick)(JNIEnv*, jclass, jint device_id) {
  return Android_JoystickRemove(device_id);
}
