// The effects in a haptic device's slots, and the simple rumble that is built on one of them.
#include <algorithm>

#include "base/support/failure.h"
#include "base/support/saturate.h"
#include "haptic/haptic.h"

// Hands out effect ids, which are indexes into the device's slot array, and passes the work on a
// slot to the back end. The slot's copy of an effect is written after the back end has accepted
// it, so a refused create or update leaves the old copy in place. Rumble is an ordinary effect
// whose parameters are kept in the device record: KIV_HapticRumbleInit must create it before it
// can be played or stopped, and playing reshapes, updates and runs it. The asserted sizes pin the
// layout of the effect structures.
static_assert(sizeof(KIV_HapticLeftRight) == 12);
static_assert(sizeof(KIV_HapticPeriodic) == 48);
static_assert(sizeof(KIV_HapticEffect) == 48);

using kiv::haptic::outcome;
using kiv::haptic::validate;

namespace {

constexpr uint32_t kRumbleFeatures = KIV_HAPTIC_SINE | KIV_HAPTIC_LEFTRIGHT;
constexpr uint16_t kRumblePeriodMs = 1000;
constexpr uint32_t kInitialRumbleLengthMs = 5000;
constexpr int16_t kHalfMagnitude = 0x4000;
constexpr float kFullMagnitude = 0x7FFF;

// Validates the device before reading its fields, since the pointer may be of one already closed.
// With an effect_count of 1, only id 0 passes. Whether the slot is in use is not tested here.
KIV_HapticEffectSlot* slotOf(KIV_Haptic* haptic, int effect_id) {
  if (!validate(haptic)) return nullptr;
  if (effect_id < 0 || effect_id >= haptic->effect_count) return kiv::fail("Haptic: Invalid effect identifier.");
  return &haptic->effects[effect_id];
}

// Needs effect.type to be set already, as it decides which member is written. The other fields,
// such as the period, stay as KIV_HapticRumbleInit set them.
void shapeRumble(KIV_HapticEffect& effect, int16_t magnitude, uint32_t length_ms) {
  if (effect.type == KIV_HAPTIC_SINE) {
    effect.periodic.magnitude = magnitude;
    effect.periodic.length = length_ms;
  } else {
    effect.left_right.large_magnitude = effect.left_right.small_magnitude = magnitude;
    effect.left_right.length = length_ms;
  }
}

// rumble_id starts at -1 and becomes a slot index once KIV_HapticRumbleInit succeeds.
bool validateRumble(const KIV_Haptic* haptic) {
  if (!validate(haptic)) return false;
  if (haptic->rumble_id >= 0) return true;
  kiv::fail("Haptic: Rumble effect not initialized on haptic device");
  return false;
}

}  // namespace

// Gives 1, 0 or -1, so a caller must tell an unsupported effect from an error, as
// KIV_HapticNewEffect does.
int KIV_HapticEffectSupported(KIV_Haptic* haptic, const KIV_HapticEffect* effect) {
  if (!validate(haptic)) return -1;
  if (!effect) return kiv::invalidParameter("effect");
  return (haptic->supported & effect->type) != 0;
}

int KIV_HapticNewEffect(KIV_Haptic* haptic, const KIV_HapticEffect* effect) {
  const int supported = KIV_HapticEffectSupported(haptic, effect);
  if (supported < 0) return kiv::failed();
  if (supported == 0) return kiv::fail("Haptic: Effect not supported by haptic device.");
  for (int id = 0; id < haptic->effect_count; ++id) {
    KIV_HapticEffectSlot& slot = haptic->effects[id];
    // The lowest id with a free slot is handed out, so an id is not unique over time.
    if (slot.backend_data) continue;
    if (KIV_SYS_HapticNewEffect(haptic, &slot, effect) != 0) return kiv::failed();
    slot.effect = *effect;
    return id;
  }
  return kiv::fail("Haptic: Device has no free space left.");
}

int KIV_HapticUpdateEffect(KIV_Haptic* haptic, int effect_id, const KIV_HapticEffect* effect) {
  KIV_HapticEffectSlot* slot = slotOf(haptic, effect_id);
  if (!slot) return kiv::failed();
  if (!effect) return kiv::invalidParameter("effect");
  // The type is fixed when the effect is created; another type takes a new effect.
  if (effect->type != slot->effect.type) return kiv::fail("Haptic: Updating effect type is illegal.");
  if (KIV_SYS_HapticUpdateEffect(haptic, slot, effect) < 0) return kiv::failed();
  slot->effect = *effect;
  return 0;
}

int KIV_HapticRunEffect(KIV_Haptic* haptic, int effect_id, uint32_t iterations) {
  KIV_HapticEffectSlot* slot = slotOf(haptic, effect_id);
  // A positive result from the back end becomes 0 here.
  return slot ? outcome(KIV_SYS_HapticRunEffect(haptic, slot, iterations)) : -1;
}

int KIV_HapticStopEffect(KIV_Haptic* haptic, int effect_id) {
  KIV_HapticEffectSlot* slot = slotOf(haptic, effect_id);
  return slot ? outcome(KIV_SYS_HapticStopEffect(haptic, slot)) : -1;
}

void KIV_HapticDestroyEffect(KIV_Haptic* haptic, int effect_id) {
  KIV_HapticEffectSlot* slot = slotOf(haptic, effect_id);
  // Skipping an unused slot lets KIV_HapticClose call this for each id without knowing which are
  // in use.
  if (slot && slot->backend_data) KIV_SYS_HapticDestroyEffect(haptic, slot);
}

int KIV_HapticGetEffectStatus(KIV_Haptic* haptic, int effect_id) {
  KIV_HapticEffectSlot* slot = slotOf(haptic, effect_id);
  if (!slot || !kiv::haptic::require(haptic, KIV_HAPTIC_STATUS, "status queries")) return kiv::failed();
  // Passed on unchanged, not through outcome, because the value itself is the answer.
  return KIV_SYS_HapticGetEffectStatus(haptic, slot);
}

int KIV_HapticRumbleSupported(KIV_Haptic* haptic) {
  return validate(haptic) ? (haptic->supported & kRumbleFeatures) != 0 : -1;
}

int KIV_HapticRumbleInit(KIV_Haptic* haptic) {
  if (!validate(haptic)) return -1;
  // A repeated call keeps the existing effect and takes no second slot.
  if (haptic->rumble_id >= 0) return 0;
  if (!(haptic->supported & kRumbleFeatures)) return kiv::fail("Device doesn't support rumble");

  KIV_HapticEffect& effect = haptic->rumble_effect;
  // Sine wins when the device has both features. A device with left/right alone, such as an
  // Android vibrator, takes the other branch.
  if (haptic->supported & KIV_HAPTIC_SINE) {
    effect.periodic = {
        .type = KIV_HAPTIC_SINE, .direction = {.type = KIV_HAPTICDIRECTION_CARTESIAN}, .period = kRumblePeriodMs};
  } else {
    effect.left_right = {.type = KIV_HAPTIC_LEFTRIGHT};
  }
  // Comes after the type is set, as shapeRumble needs it. Nothing plays yet: KIV_HapticRumblePlay
  // overwrites both values.
  shapeRumble(effect, kHalfMagnitude, kInitialRumbleLengthMs);
  // On failure the id is negative, so the device still counts as not initialized and the call can
  // be repeated.
  haptic->rumble_id = KIV_HapticNewEffect(haptic, &effect);
  return outcome(haptic->rumble_id);
}

int KIV_HapticRumblePlay(KIV_Haptic* haptic, float strength, uint32_t length_ms) {
  if (!validateRumble(haptic)) return -1;
  // A strength of 1.5 is clamped to 1 and gives 32767; -0.2 gives 0.
  const auto magnitude = kiv::saturate<int16_t>(std::clamp(strength, 0.0f, 1.0f) * kFullMagnitude);
  shapeRumble(haptic->rumble_effect, magnitude, length_ms);
  // Must come before the run, because a back end may take the parameters from the slot, as the
  // Android one does.
  if (KIV_HapticUpdateEffect(haptic, haptic->rumble_id, &haptic->rumble_effect) < 0) return kiv::failed();
  return KIV_HapticRunEffect(haptic, haptic->rumble_id, 1);
}

int KIV_HapticRumbleStop(KIV_Haptic* haptic) {
  return validateRumble(haptic) ? KIV_HapticStopEffect(haptic, haptic->rumble_id) : -1;
}
