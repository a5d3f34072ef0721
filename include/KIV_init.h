/**
 * @file
 * Starting and stopping the subsystems. Starts are counted. Only one thread at a time may start or stop.
 */
#ifndef KIV_INIT_H
#define KIV_INIT_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A set of KIV_INIT_ flags. */
typedef uint32_t KIV_InitFlags;

#define KIV_INIT_TIMER 0x0001u          /**< The timer thread. */
#define KIV_INIT_AUDIO 0x0010u          /**< Audio devices; starts events too. */
#define KIV_INIT_VIDEO 0x0020u          /**< Displays and windows; starts events too. */
#define KIV_INIT_JOYSTICK 0x0200u       /**< Joysticks; starts events too. */
#define KIV_INIT_HAPTIC 0x1000u         /**< Force feedback. */
#define KIV_INIT_GAMECONTROLLER 0x2000u /**< Game controllers; starts joysticks too. */
#define KIV_INIT_EVENTS 0x4000u         /**< The event queue. */
#define KIV_INIT_SENSOR 0x8000u         /**< Sensors; starts events too. */
#define KIV_INIT_EVERYTHING 0xF231u     /**< All of the above. */

/** The same as KIV_InitSubSystem(). */
KIV_API int KIV_Init(KIV_InitFlags flags);

/**
 * Starts the subsystems in `flags`, or counts one more start for those that run. Clears the error text first. Returns
 * 0, or -1 with the error text set and everything that this call did undone.
 */
KIV_API int KIV_InitSubSystem(KIV_InitFlags flags);

/** Takes back one start of each subsystem in `flags`; the last one stops it. */
KIV_API void KIV_QuitSubSystem(KIV_InitFlags flags);

/** Returns those of `flags` that run; 0 asks for all. Any thread. */
KIV_API KIV_InitFlags KIV_WasInit(KIV_InitFlags flags);

/**
 * Stops every subsystem, however often it was started, and forgets all hints and their callbacks. The library can be
 * started again afterwards.
 */
KIV_API void KIV_Quit(void);

KIV_END_DECLS

#endif
