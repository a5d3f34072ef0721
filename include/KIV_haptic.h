/**
 * @file
 * Force feedback: vibrators and the effects that they play. For a controller's own motors see KIV_JoystickRumble.
 *
 * These functions take no lock: call them from one thread at a time. A bad index, a device that is not open or a bad
 * effect id sets the error text and gives the failure value.
 */
#ifndef KIV_HAPTIC_H
#define KIV_HAPTIC_H

#include "KIV_joystick.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open haptic device, shared by everybody who opened it. */
typedef struct KIV_Haptic KIV_Haptic;

/** What a device can do, as KIV_HapticQuery reports it. The first two are also the effect types. */
enum {
  KIV_HAPTIC_SINE = 0x0002,       /**< Plays KIV_HapticPeriodic effects. */
  KIV_HAPTIC_LEFTRIGHT = 0x0004,  /**< Plays KIV_HapticLeftRight effects. */
  KIV_HAPTIC_GAIN = 0x1000,       /**< KIV_HapticSetGain works. */
  KIV_HAPTIC_AUTOCENTER = 0x2000, /**< KIV_HapticSetAutocenter works. */
  KIV_HAPTIC_STATUS = 0x4000,     /**< KIV_HapticGetEffectStatus works. */
  KIV_HAPTIC_PAUSE = 0x8000       /**< KIV_HapticPause works. */
};

/** The KIV_HapticDirection::type of a direction given as x, y and z. */
#define KIV_HAPTICDIRECTION_CARTESIAN 1

/** Where a force comes from. */
typedef struct KIV_HapticDirection {
  uint8_t type;          /**< How the components are meant. */
  int32_t components[3]; /**< The direction. */
} KIV_HapticDirection;

/** A sine wave. Times are in milliseconds. */
typedef struct KIV_HapticPeriodic {
  uint16_t type;                 /**< KIV_HAPTIC_SINE. */
  KIV_HapticDirection direction; /**< Where the force comes from. */
  uint32_t length;               /**< How long it plays. */
  uint16_t delay;                /**< The wait before it starts. */
  uint16_t button;               /**< The button that triggers it. */
  uint16_t interval;             /**< The least time between two triggers. */
  uint16_t period;               /**< The length of one wave. */
  int16_t magnitude;             /**< The wave's peak. */
  int16_t offset;                /**< The wave's mean. */
  uint16_t phase;                /**< Where in the wave it starts. */
  uint16_t attack_length;        /**< How long it takes to reach the magnitude. */
  uint16_t attack_level;         /**< The level that it starts from. */
  uint16_t fade_length;          /**< How long it takes to fade. */
  uint16_t fade_level;           /**< The level that it fades to. */
} KIV_HapticPeriodic;

/** Two motors at steady strengths. */
typedef struct KIV_HapticLeftRight {
  uint16_t type;            /**< KIV_HAPTIC_LEFTRIGHT. */
  uint32_t length;          /**< How long it plays, in milliseconds. */
  uint16_t large_magnitude; /**< The low-frequency motor; 32767 is full strength. */
  uint16_t small_magnitude; /**< The high-frequency motor. */
} KIV_HapticLeftRight;

/** Any effect. */
typedef union KIV_HapticEffect {
  uint16_t type;                  /**< Says which member holds. */
  KIV_HapticPeriodic periodic;    /**< For KIV_HAPTIC_SINE. */
  KIV_HapticLeftRight left_right; /**< For KIV_HAPTIC_LEFTRIGHT. */
} KIV_HapticEffect;

/** Returns the number of haptic devices present. */
KIV_API int KIV_NumHaptics(void);

/** Returns a device's name, which belongs to the library, or NULL. */
KIV_API const char* KIV_HapticName(int device_index);

/** Says whether the mouse gives force feedback. */
KIV_API KIV_Bool KIV_MouseIsHaptic(void);

/** Returns 1 when the joystick has a haptic device, 0 when not, and -1 on failure. */
KIV_API int KIV_JoystickIsHaptic(KIV_Joystick* joystick);

/** Opens a device at full gain, or adds a reference when it is open already. Returns NULL on failure. */
KIV_API KIV_Haptic* KIV_HapticOpen(int device_index);

/** Opens a joystick's haptic device, or adds a reference when it is open already. Returns NULL on failure. */
KIV_API KIV_Haptic* KIV_HapticOpenFromJoystick(KIV_Joystick* joystick);

/** Opens the mouse's haptic device. Returns NULL on failure. */
KIV_API KIV_Haptic* KIV_HapticOpenFromMouse(void);

/** Says whether the device with this index is open. */
KIV_API KIV_Bool KIV_HapticOpened(int device_index);

/** Returns the index that the device was opened with, or -1. */
KIV_API int KIV_HapticIndex(KIV_Haptic* haptic);

/** Drops the reference that one of the open functions gave; the last one destroys the effects and closes the device. */
KIV_API void KIV_HapticClose(KIV_Haptic* haptic);

/** Returns how many effects the device holds, or -1. */
KIV_API int KIV_HapticNumEffects(KIV_Haptic* haptic);

/** Returns how many effects the device plays at once, or -1. */
KIV_API int KIV_HapticNumEffectsPlaying(KIV_Haptic* haptic);

/** Returns the KIV_HAPTIC_ bits of what the device can do; 0 on failure. */
KIV_API uint32_t KIV_HapticQuery(KIV_Haptic* haptic);

/** Returns the number of the device's axes, or -1. */
KIV_API int KIV_HapticNumAxes(KIV_Haptic* haptic);

/** Returns 1 when the device plays effects of this one's type, 0 when not, and -1 on failure. */
KIV_API int KIV_HapticEffectSupported(KIV_Haptic* haptic, const KIV_HapticEffect* effect);

/**
 * Copies an effect to the device and returns its id, or -1. An Android vibrator holds one effect: each new one replaces
 * the last, that of KIV_HapticRumbleInit included.
 */
KIV_API int KIV_HapticNewEffect(KIV_Haptic* haptic, const KIV_HapticEffect* effect);

/** Replaces an effect by another of the same type. Returns 0 or -1. */
KIV_API int KIV_HapticUpdateEffect(KIV_Haptic* haptic, int effect_id, const KIV_HapticEffect* effect);

/** Plays an effect `iterations` times. Returns 0 or -1. */
KIV_API int KIV_HapticRunEffect(KIV_Haptic* haptic, int effect_id, uint32_t iterations);

/** Stops an effect. Returns 0 or -1. */
KIV_API int KIV_HapticStopEffect(KIV_Haptic* haptic, int effect_id);

/** Removes an effect from the device, which frees its id. */
KIV_API void KIV_HapticDestroyEffect(KIV_Haptic* haptic, int effect_id);

/** Returns 1 while an effect plays, 0 when not, and -1 on failure. */
KIV_API int KIV_HapticGetEffectStatus(KIV_Haptic* haptic, int effect_id);

/** Scales every effect, from 0 to 100 percent of the environment's KIV_HAPTIC_GAIN_MAX (100 if unset). Returns 0 or -1.
 */
KIV_API int KIV_HapticSetGain(KIV_Haptic* haptic, int gain);

/** Sets how hard the device pulls back to its centre, from 0 to 100. Returns 0 or -1. */
KIV_API int KIV_HapticSetAutocenter(KIV_Haptic* haptic, int autocenter);

/** Suspends every effect. Returns 0 or -1. */
KIV_API int KIV_HapticPause(KIV_Haptic* haptic);

/** Undoes KIV_HapticPause. Returns 0, also on a device that cannot pause, or -1. */
KIV_API int KIV_HapticUnpause(KIV_Haptic* haptic);

/** Stops every effect. Returns 0 or -1. */
KIV_API int KIV_HapticStopAll(KIV_Haptic* haptic);

/** Returns 1 when KIV_HapticRumbleInit can work, 0 when not, and -1 on failure. */
KIV_API int KIV_HapticRumbleSupported(KIV_Haptic* haptic);

/** Sets up the effect behind KIV_HapticRumblePlay, once. Returns 0 or -1. */
KIV_API int KIV_HapticRumbleInit(KIV_Haptic* haptic);

/** Rumbles with a strength from 0 to 1 for `length_ms`. Returns 0 or -1. */
KIV_API int KIV_HapticRumblePlay(KIV_Haptic* haptic, float strength, uint32_t length_ms);

/** Ends the rumble early. Returns 0 or -1. */
KIV_API int KIV_HapticRumbleStop(KIV_Haptic* haptic);

KIV_END_DECLS

#endif
