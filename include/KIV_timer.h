/**
 * @file
 * The clock, sleeping and timers. Any thread may call these.
 */
#ifndef KIV_TIMER_H
#define KIV_TIMER_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Names a timer; never 0. */
typedef int32_t KIV_TimerID;

/**
 * Runs on the timer thread, with no lock of the library held. Returns the milliseconds until its next call, or 0 to end
 * the timer. It may log, set and read errors and hints, add and remove timers (its own too), and stop the timers with
 * KIV_QuitSubSystem(KIV_INIT_TIMER) or KIV_Quit(): such a stop returns at once, the timer thread ends when the callback
 * returns, and the next stop or start on another thread, KIV_Quit() among them, waits for that end. Where a hint
 * callback or log output waits so while this callback removes or replaces it, the removal does not wait for it
 * (KIV_DelHintCallback(), KIV_LogSetOutputFunction()). After such a stop, this callback and the thread-local
 * destructors that run on the timer thread as it ends are refused new timers.
 */
typedef uint32_t (*KIV_TimerCallback)(uint32_t interval, void* param);

/** Returns the milliseconds since the library first needed its clock. */
KIV_API uint64_t KIV_GetTicks64(void);

/** Returns the low 32 bits of KIV_GetTicks64(), which wrap after 49.7 days. */
KIV_API uint32_t KIV_GetTicks(void);

/** Returns the high-resolution counter. Only differences mean anything. */
KIV_API uint64_t KIV_GetPerformanceCounter(void);

/** Returns the counter's steps per second. */
KIV_API uint64_t KIV_GetPerformanceFrequency(void);

/** Sleeps for at least `ms` milliseconds. */
KIV_API void KIV_Delay(uint32_t ms);

/**
 * Calls `callback` after `interval` milliseconds, and starts the timer thread if it does not run; a stop on another
 * thread waits for that start. Returns 0, with the error text set, when it cannot, or on the timer thread after a
 * callback stopped the timers or while they stop ("That operation is not supported").
 */
KIV_API KIV_TimerID KIV_AddTimer(uint32_t interval, KIV_TimerCallback callback, void* param);

/**
 * Ends a timer; a call that is under way on the timer thread finishes. Returns false when the timer had ended already.
 */
KIV_API KIV_Bool KIV_RemoveTimer(KIV_TimerID id);

KIV_END_DECLS

#endif
