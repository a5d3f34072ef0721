// The haptic back end: the vibrators that Java announces, each of which plays one left/right effect.
#include <optional>
#include <utility>

#include "android/glue.h"
#include "android/jni/strings.h"
#include "android/natives.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/vector.h"
#include "base/timer/deadline.h"
#include "haptic/backend.h"
#include "joystick/android/devices.h"

using kiv::android::controller_manager;
using kiv::joystick::android::deviceIdOf;

namespace {

// Keeps a locked list of the vibrators that Java adds and removes through the two native methods,
// and answers the haptic core from it. An entry and the open haptic object point at each other:
// opening sets both links, and closing or removal breaks them, so running an effect on a vibrator
// that has gone finds no back-end data and fails. Running and stopping copy the device id out
// under the lock and call Java after releasing it. The core keeps the effect in its slot; here it
// becomes a single intensity when it is run.
constexpr uint32_t kPollIntervalMs = 3000;

// One vibrator stands in for both motors.
constexpr float kLargeMotorShare = 0.6f;
// The two shares add up to 1, so full magnitude on both motors gives an intensity of 1.0.
constexpr float kSmallMotorShare = 0.4f;
constexpr float kFullMagnitude = 32767;

struct Android_HapticDevice {
  int device_id;  // Java's; that of the joystick, if it is part of one.
  kiv::String name;
  KIV_Haptic* haptic = nullptr;  // While it is open.
};

using Entry = kiv::Owned<Android_HapticDevice>;

// The list owns each device through a pointer, so an open object's backend_data stays good while
// entries are added or others erased.
struct State {
  kiv::Mutex lock;             // Of the list and of each open object's back-end data. Never held across a call to Java.
  kiv::Vector<Entry> devices;  // Java announces a vibrator once, so the list outlives the subsystem.
  kiv::RateLimit<kPollIntervalMs> polls;
};

constinit State& state = kiv::immortal<State>();

kiv::Failure noSuchDevice() { return kiv::fail("No such device"); }

// -1 for none.
int indexOf(std::optional<int> device_id) {
  // An empty id equals no device's id, so it gives -1 just as an unknown one does. The caller
  // holds the lock.
  const Entry* entry = state.devices.find([=](const Entry& device) { return device->device_id == device_id; });
  return entry ? static_cast<int>(entry - state.devices.begin()) : -1;
}

// None once the vibrator has been removed.
std::optional<int> vibratorIdOf(const KIV_Haptic* haptic) {
  // Keeps Android_RemoveHaptic from freeing the device between the read of the pointer and the
  // copy of its id.
  const kiv::ScopedLock lock(state.lock);
  const auto* device = static_cast<const Android_HapticDevice*>(haptic->backend_data);
  return device ? std::optional(device->device_id) : std::nullopt;
}

// Needs the lock.
int Android_OpenHapticDevice(KIV_Haptic* haptic, int index) {
  // A joystick without a listed vibrator arrives here as index -1.
  if (!state.devices.hasIndex(index)) return noSuchDevice();
  Android_HapticDevice& device = *state.devices[index];
  if (device.haptic) return kiv::fail("Haptic already opened");
  // Allocated before either link is set, so that running out of memory leaves the vibrator free to
  // be opened later.
  haptic->effects = kiv::allocateZeroed<KIV_HapticEffectSlot>(1);
  if (!haptic->effects) return kiv::outOfMemory();
  // Matters for an open from a joystick, where the core has not filled in the index.
  haptic->index = static_cast<uint8_t>(index);
  haptic->supported = KIV_HAPTIC_LEFTRIGHT;
  haptic->effect_count = haptic->playing_count = 1;
  haptic->backend_data = &device;
  device.haptic = haptic;
  return 0;
}

// Gives the new length of the list, or -1 when the name is missing or the entry can't be made or
// added. It does not look for an entry with the same id, but relies on Java announcing each
// vibrator once.
int Android_AddHaptic(int device_id, kiv::String name) {
  Entry device = name ? kiv::make<Android_HapticDevice>(device_id, std::move(name)) : nullptr;
  const kiv::ScopedLock lock(state.lock);
  return device && state.devices.push(std::move(device)) ? state.devices.count() : -1;
}

// Gives the index of the vibrator's open object; -1 when it has none.
int Android_RemoveHaptic(int device_id) {
  const kiv::ScopedLock lock(state.lock);
  const int index = indexOf(device_id);
  if (index < 0) return -1;
  KIV_Haptic* haptic = state.devices[index]->haptic;
  // Erasing frees the entry, so its link to the open object had to be read first.
  state.devices.erase(&state.devices[index]);
  if (!haptic) return -1;
  // From here on vibratorIdOf gives none for this object: running and stopping fail, and closing
  // has nothing to unlink.
  haptic->backend_data = nullptr;
  return haptic->index;
}

}  // namespace

jint KIV_NATIVE(KIVControllerManager, nativeAddHaptic)(JNIEnv* env, jclass, jint device_id, jstring name) {
  return Android_AddHaptic(device_id, kiv::jni::toUtf8(env, name));
}

jint KIV_NATIVE(KIVControllerManager, nativeRemoveHaptic)(JNIEnv*, jclass, jint device_id) {
  return Android_RemoveHaptic(device_id);
}

int KIV_SYS_HapticInit() {
  // The lock is not held here, because vibrators are announced through nativeAddHaptic, which
  // takes it.
  if (state.polls.pass()) controller_manager.pollHapticDevices();
  return KIV_SYS_NumHaptics();
}

int KIV_SYS_NumHaptics() {
  const kiv::ScopedLock lock(state.lock);
  return state.devices.count();
}

const char* KIV_SYS_HapticName(int index) {
  const kiv::ScopedLock lock(state.lock);
  // The core checked the index under an earlier hold of the lock, and a vibrator may have been
  // removed since.
  if (!state.devices.hasIndex(index)) return noSuchDevice();
  return state.devices[index]->name.get();
}

int KIV_SYS_HapticOpen(KIV_Haptic* haptic) {
  const kiv::ScopedLock lock(state.lock);
  return Android_OpenHapticDevice(haptic, haptic->index);
}

void KIV_SYS_HapticClose(KIV_Haptic* haptic) {
  const kiv::ScopedLock lock(state.lock);
  // Null when the vibrator was removed while it was open.
  auto* device = static_cast<Android_HapticDevice*>(std::exchange(haptic->backend_data, nullptr));
  if (device) device->haptic = nullptr;
}

int KIV_SYS_JoystickIsHaptic(KIV_Joystick* joystick) {
  const kiv::ScopedLock lock(state.lock);
  return indexOf(deviceIdOf(*joystick)) >= 0;
}

int KIV_SYS_HapticOpenFromJoystick(KIV_Haptic* haptic, KIV_Joystick* joystick) {
  const kiv::ScopedLock lock(state.lock);
  return Android_OpenHapticDevice(haptic, indexOf(deviceIdOf(*joystick)));
}

bool KIV_SYS_JoystickSameHaptic(KIV_Haptic* haptic, KIV_Joystick* joystick) {
  const std::optional<int> device_id = vibratorIdOf(haptic);
  // Two empty optionals compare equal, so without the first test a removed vibrator would match a
  // joystick for which deviceIdOf gives none.
  return device_id && device_id == deviceIdOf(*joystick);
}

int KIV_SYS_HapticRunEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, uint32_t /*iterations*/) {
  const std::optional<int> device_id = vibratorIdOf(haptic);
  if (!device_id) return noSuchDevice();
  const KIV_HapticLeftRight& effect = slot->effect.left_right;
  // Magnitudes of 16384 and 0 give about 0.6 * 0.5 + 0.4 * 0 = 0.3.
  const float intensity = kLargeMotorShare * (static_cast<float>(effect.large_magnitude) / kFullMagnitude) +
                          kSmallMotorShare * (static_cast<float>(effect.small_magnitude) / kFullMagnitude);
  controller_manager.hapticRun(*device_id, intensity, static_cast<int>(effect.length));
  return 0;
}

int KIV_SYS_HapticStopEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot*) {
  const std::optional<int> device_id = vibratorIdOf(haptic);
  if (!device_id) return noSuchDevice();
  controller_manager.hapticStop(*device_id);
  return 0;
}

// A vibrator stores no effects and has no settings.
void KIV_SYS_HapticQuit() {}
int KIV_SYS_HapticMouse() { return -1; }
// Success is all the core needs: it then copies the effect into the slot, where
// KIV_SYS_HapticRunEffect reads it.
int KIV_SYS_HapticNewEffect(KIV_Haptic*, KIV_HapticEffectSlot*, const KIV_HapticEffect*) { return 0; }
int KIV_SYS_HapticUpdateEffect(KIV_Haptic*, KIV_HapticEffectSlot*, const KIV_HapticEffect*) { return 0; }
void KIV_SYS_HapticDestroyEffect(KIV_Haptic*, KIV_HapticEffectSlot*) {}
// From here to KIV_SYS_HapticUnpause the core tests for a feature before it calls, and opening a
// vibrator sets KIV_HAPTIC_LEFTRIGHT alone.
int KIV_SYS_HapticGetEffectStatus(KIV_Haptic*, KIV_HapticEffectSlot*) { return 0; }
int KIV_SYS_HapticSetGain(KIV_Haptic*, int) { return 0; }
int KIV_SYS_HapticSetAutocenter(KIV_Haptic*, int) { return 0; }
int KIV_SYS_HapticPause(KIV_Haptic*) { return 0; }
int KIV_SYS_HapticUnpause(KIV_Haptic*) { return 0; }
int KIV_SYS_HapticStopAll(KIV_Haptic*) { return 0; }
