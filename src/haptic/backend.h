// The record of an open haptic device and what the haptic core needs of the platform.
#pragma once

#include <cstdint>

#include "KIV_haptic.h"
#include "base/support/owned.h"

struct KIV_HapticEffectSlot {
  KIV_HapticEffect effect;
  void* backend_data;  // The slot is in use while this is set.
};

struct KIV_Haptic {
  uint8_t index = 0;

  // Filled by the back end's open.
  kiv::Buffer<KIV_HapticEffectSlot> effects;
  int effect_count = 0;
  int playing_count = 0;
  uint32_t supported = 0;
  int axis_count = 0;
  void* backend_data = nullptr;

  int ref_count = 0;
  int rumble_id = -1;
  KIV_HapticEffect rumble_effect{};
  KIV_Haptic* next = nullptr;
};

// A negative result is a failure, with the error text set.
int KIV_SYS_HapticInit();
void KIV_SYS_HapticQuit();
int KIV_SYS_NumHaptics();
const char* KIV_SYS_HapticName(int index);
int KIV_SYS_HapticMouse();  // The mouse's device index, if it has one.
int KIV_SYS_HapticOpen(KIV_Haptic* haptic);
void KIV_SYS_HapticClose(KIV_Haptic* haptic);

// These three run with the joysticks locked.
int KIV_SYS_JoystickIsHaptic(KIV_Joystick* joystick);
int KIV_SYS_HapticOpenFromJoystick(KIV_Haptic* haptic, KIV_Joystick* joystick);
bool KIV_SYS_JoystickSameHaptic(KIV_Haptic* haptic, KIV_Joystick* joystick);

int KIV_SYS_HapticNewEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect* effect);
int KIV_SYS_HapticUpdateEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, const KIV_HapticEffect* effect);
int KIV_SYS_HapticRunEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot, uint32_t iterations);
int KIV_SYS_HapticStopEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot);
void KIV_SYS_HapticDestroyEffect(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot);
int KIV_SYS_HapticGetEffectStatus(KIV_Haptic* haptic, KIV_HapticEffectSlot* slot);

int KIV_SYS_HapticSetGain(KIV_Haptic* haptic, int gain);
int KIV_SYS_HapticSetAutocenter(KIV_Haptic* haptic, int autocenter);
int KIV_SYS_HapticPause(KIV_Haptic* haptic);
int KIV_SYS_HapticUnpause(KIV_Haptic* haptic);
int KIV_SYS_HapticStopAll(KIV_Haptic* haptic);
