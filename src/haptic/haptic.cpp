// Haptic devices: finding, opening and closing them, and what applies to a device as a whole.
#include "haptic/haptic.h"

#include <algorithm>

#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "base/subsystems.h"
#include "base/support/failure.h"
#include "base/support/open_list.h"
#include "joystick/joystick.h"
#include "joystick/lock.h"

using kiv::haptic::outcome;
using kiv::haptic::require;
using kiv::haptic::validate;

namespace {

// Shares one record per open device among its users and counts their references. An open first
// looks for a record in open_haptics; failing that, it makes one, lets the back end fill it and
// adds it to the list, and the close that drops the last reference undoes this. Being in that list
// is what makes a pointer valid, which the functions here and in effects.cpp test before they read
// the record. Calls that take a joystick hold the joystick lock from the validity check through
// the back-end calls.
constexpr int kFullPercent = 100;

// Owns the records, so a pointer is dead once its record is removed.
constinit kiv::OpenList<KIV_Haptic> open_haptics;

bool validateIndex(int index) {
  // Asked anew at each call, since devices come and go. With a count of 0 no index passes.
  const int count = KIV_SYS_NumHaptics();
  if (index >= 0 && index < count) return true;
  kiv::fail("Haptic: There are %d haptic devices available", count);
  return false;
}

bool isPercentage(int value) { return value >= 0 && value <= kFullPercent; }

KIV_Haptic* openAt(int index) {
  // Narrowed in the same way as the index that KIV_HapticOpen stores.
  return open_haptics.find([=](const KIV_Haptic& haptic) { return haptic.index == static_cast<uint8_t>(index); });
}

KIV_Haptic* addReference(KIV_Haptic* haptic) {
  ++haptic->ref_count;
  return haptic;
}

}  // namespace

namespace kiv::haptic {

bool validate(const KIV_Haptic* haptic) {
  if (open_haptics.contains(haptic)) return true;
  fail("Haptic: Invalid haptic device identifier");
  return false;
}

bool require(const KIV_Haptic* haptic, uint32_t feature, const char* what) {
  if (!validate(haptic)) return false;
  if (haptic->supported & feature) return true;
  fail("Haptic: Device does not support %s.", what);
  return false;
}

}  // namespace kiv::haptic

// A back end may return its device count: 3 becomes 0, while -1 stays -1.
int KIV_HapticStartup() { return std::min(KIV_SYS_HapticInit(), 0); }

// A close drops one reference, so a device opened three times takes three rounds to leave the
// list. The back end quits last, because closing still calls it.
void KIV_HapticShutdown() {
  while (KIV_Haptic* haptic = open_haptics.first()) KIV_HapticClose(haptic);
  KIV_SYS_HapticQuit();
}

int KIV_NumHaptics() { return KIV_SYS_NumHaptics(); }

const char* KIV_HapticName(int device_index) {
  return validateIndex(device_index) ? KIV_SYS_HapticName(device_index) : nullptr;
}

KIV_Bool KIV_MouseIsHaptic() { return KIV_SYS_HapticMouse() >= 0; }

int KIV_JoystickIsHaptic(KIV_Joystick* joystick) {
  const kiv::joystick::Lock lock;
  if (!KIV_IsJoystickValid(joystick)) return kiv::invalidParameter("joystick");
  return std::clamp(KIV_SYS_JoystickIsHaptic(joystick), -1, 1);
}

KIV_Haptic* KIV_HapticOpen(int device_index) {
  if (!validateIndex(device_index)) return nullptr;
  // Hands back the same pointer with one more reference, which needs its own KIV_HapticClose.
  if (KIV_Haptic* open = openAt(device_index)) return addReference(open);

  auto fresh = kiv::make<KIV_Haptic>();
  if (!fresh) return kiv::outOfMemory();
  // Set before the call, because the back end reads it to know which device to open.
  fresh->index = static_cast<uint8_t>(device_index);
  // The record is not in the list yet, so a failure here just frees it.
  if (KIV_SYS_HapticOpen(fresh.get()) < 0) return kiv::failed();
  // Must be listed before the settings below, because they validate the pointer against the list.
  KIV_Haptic* haptic = addReference(open_haptics.add(std::move(fresh)));
  if (haptic->supported & KIV_HAPTIC_GAIN) KIV_HapticSetGain(haptic, kFullPercent);
  if (haptic->supported & KIV_HAPTIC_AUTOCENTER) KIV_HapticSetAutocenter(haptic, 0);
  return haptic;
}

KIV_Haptic* KIV_HapticOpenFromJoystick(KIV_Joystick* joystick) {
  // Index 0 is valid as soon as there is one device, so this tests whether there are any.
  if (!validateIndex(0)) return nullptr;
  const kiv::joystick::Lock lock;
  if (!KIV_IsJoystickValid(joystick)) return kiv::fail("Haptic: Joystick isn't valid.");
  // Refuses both 0, for a joystick that is not haptic, and a negative failure.
  if (KIV_SYS_JoystickIsHaptic(joystick) <= 0) return kiv::fail("Haptic: Joystick isn't a haptic device.");
  const auto belongs = [=](KIV_Haptic& haptic) { return KIV_SYS_JoystickSameHaptic(&haptic, joystick); };
  // Also finds a device that was opened by index, so that both users share one record.
  if (KIV_Haptic* open = open_haptics.find(belongs)) return addReference(open);

  auto fresh = kiv::make<KIV_Haptic>();
  if (!fresh) return kiv::outOfMemory();
  if (KIV_SYS_HapticOpenFromJoystick(fresh.get(), joystick) < 0) {
    return kiv::fail("Haptic: KIV_SYS_HapticOpenFromJoystick failed.");
  }
  return addReference(open_haptics.add(std::move(fresh)));
}

KIV_Haptic* KIV_HapticOpenFromMouse() {
  const int device_index = KIV_SYS_HapticMouse();
  if (device_index < 0) return kiv::fail("Haptic: Mouse isn't a haptic device.");
  return KIV_HapticOpen(device_index);
}

KIV_Bool KIV_HapticOpened(int device_index) { return validateIndex(device_index) && openAt(device_index); }

void KIV_HapticClose(KIV_Haptic* haptic) {
  if (!validate(haptic) || --haptic->ref_count > 0) return;
  // The effects go while the back end still has the device open, and the record goes last, since
  // both earlier steps use it.
  for (int id = 0; id < haptic->effect_count; ++id) KIV_HapticDestroyEffect(haptic, id);
  KIV_SYS_HapticClose(haptic);
  open_haptics.remove(*haptic);
}

int KIV_HapticIndex(KIV_Haptic* haptic) { return validate(haptic) ? haptic->index : -1; }

int KIV_HapticNumEffects(KIV_Haptic* haptic) { return validate(haptic) ? haptic->effect_count : -1; }

int KIV_HapticNumEffectsPlaying(KIV_Haptic* haptic) { return validate(haptic) ? haptic->playing_count : -1; }

uint32_t KIV_HapticQuery(KIV_Haptic* haptic) { return validate(haptic) ? haptic->supported : 0; }

int KIV_HapticNumAxes(KIV_Haptic* haptic) { return validate(haptic) ? haptic->axis_count : -1; }

int KIV_HapticSetGain(KIV_Haptic* haptic, int gain) {
  if (!require(haptic, KIV_HAPTIC_GAIN, "setting gain")) return -1;
  // The caller's own value is tested, before any limit scales it, so 150 is refused even under a
  // limit of 50.
  if (!isPercentage(gain)) return kiv::fail("Haptic: Gain must be between 0 and 100.");
  if (const char* limit = KIV_getenv("KIV_HAPTIC_GAIN_MAX")) {
    // The limit scales the gain instead of capping it: 80 under a limit of 50 becomes 40. The
    // division truncates, so 33 becomes 16.
    gain = gain * std::clamp(KIV_atoi(limit), 0, kFullPercent) / kFullPercent;
  }
  return outcome(KIV_SYS_HapticSetGain(haptic, gain));
}

int KIV_HapticSetAutocenter(KIV_Haptic* haptic, int autocenter) {
  if (!require(haptic, KIV_HAPTIC_AUTOCENTER, "setting autocenter")) return -1;
  if (!isPercentage(autocenter)) return kiv::fail("Haptic: Autocenter must be between 0 and 100.");
  return outcome(KIV_SYS_HapticSetAutocenter(haptic, autocenter));
}

int KIV_HapticPause(KIV_Haptic* haptic) {
  return require(haptic, KIV_HAPTIC_PAUSE, "setting pausing") ? KIV_SYS_HapticPause(haptic) : -1;
}

int KIV_HapticUnpause(KIV_Haptic* haptic) {
  if (!validate(haptic)) return -1;
  // Without the feature the device cannot have been paused, so this succeeds with nothing to do,
  // whereas KIV_HapticPause fails.
  return haptic->supported & KIV_HAPTIC_PAUSE ? KIV_SYS_HapticUnpause(haptic) : 0;
}

int KIV_HapticStopAll(KIV_Haptic* haptic) { return validate(haptic) ? KIV_SYS_HapticStopAll(haptic) : -1; }
