/**
 * @file
 * Messages by category and priority; by default to the Android log and to standard error.
 * Any thread may call these. A message that cannot be formatted is dropped without an error.
 */
#ifndef KIV_LOG_H
#define KIV_LOG_H

#include <stdarg.h>

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** What a message is about. An application numbers its own categories from KIV_LOGCATEGORY_CUSTOM. */
typedef int32_t KIV_LogCategory;

/** The values of KIV_LogCategory. Where no default priority is given it is ERROR. */
enum {
  KIV_LOGCATEGORY_APPLICATION = 0, /**< INFO by default. */
  KIV_LOGCATEGORY_ERROR = 1,       /**< At DEBUG, every error text is logged as it is set. */
  KIV_LOGCATEGORY_ASSERT = 2,      /**< WARN by default. */
  KIV_LOGCATEGORY_SYSTEM = 3,
  KIV_LOGCATEGORY_AUDIO = 4,
  KIV_LOGCATEGORY_VIDEO = 5,
  KIV_LOGCATEGORY_RENDER = 6,
  KIV_LOGCATEGORY_INPUT = 7,
  KIV_LOGCATEGORY_TEST = 8, /**< VERBOSE by default. */
  KIV_LOGCATEGORY_CUSTOM = 19
};

/** A message is delivered when its priority is at least that of its category. */
typedef uint32_t KIV_LogPriority;

/** The values of KIV_LogPriority. */
enum {
  KIV_LOGPRIORITY_VERBOSE = 1,
  KIV_LOGPRIORITY_DEBUG = 2,
  KIV_LOGPRIORITY_INFO = 3,
  KIV_LOGPRIORITY_WARN = 4,
  KIV_LOGPRIORITY_ERROR = 5,
  KIV_LOGPRIORITY_CRITICAL = 6,
  KIV_LOGPRIORITY_QUIET = 7 /**< For a category: deliver nothing. */
};

/**
 * Receives each message whole, without its last line end, on the thread that logs it. It runs with no lock of the
 * library held, so it may be called on several threads at once, and it may call anything of the library that the
 * thread it runs on may call: log again (which calls it again), set and read errors and hints, add and remove timers,
 * replace the output, and stop the library with KIV_QuitSubSystem() or KIV_Quit(). An error that it sets is not logged
 * again. Where the memory functions log, it runs where they do, and may then do no more than they may (KIV_memory.h).
 */
typedef void (*KIV_LogOutputFunction)(void* userdata, KIV_LogCategory category, KIV_LogPriority priority,
                                      const char* text);

/** Logs, printf-style, in the application's category at INFO. */
KIV_API void KIV_Log(const char* format, ...) KIV_PRINTF(1, 2);

/** Logs at VERBOSE. */
KIV_API void KIV_LogVerbose(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at DEBUG. */
KIV_API void KIV_LogDebug(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at INFO. */
KIV_API void KIV_LogInfo(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at WARN. */
KIV_API void KIV_LogWarn(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at ERROR. */
KIV_API void KIV_LogError(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at CRITICAL. */
KIV_API void KIV_LogCritical(KIV_LogCategory category, const char* format, ...) KIV_PRINTF(2, 3);

/** Logs at the given priority. */
KIV_API void KIV_LogMessage(KIV_LogCategory category, KIV_LogPriority priority, const char* format, ...)
    KIV_PRINTF(3, 4);

/** KIV_LogMessage() with an argument list. */
KIV_API void KIV_LogMessageV(KIV_LogCategory category, KIV_LogPriority priority, const char* format, va_list arguments);

/** Sets one category's priority, which then beats the hint KIV_LOGGING. Does nothing when memory runs out. */
KIV_API void KIV_LogSetPriority(KIV_LogCategory category, KIV_LogPriority priority);

/** Returns the priority in effect for a category. */
KIV_API KIV_LogPriority KIV_LogGetPriority(KIV_LogCategory category);

/** Sets the priority of every category. */
KIV_API void KIV_LogSetAllPriority(KIV_LogPriority priority);

/** Returns all categories to the hint KIV_LOGGING and their defaults. */
KIV_API void KIV_LogResetPriorities(void);

/** Stores the output function and its userdata through the pointers that are not NULL. */
KIV_API void KIV_LogGetOutputFunction(KIV_LogOutputFunction* function, void** userdata);

/**
 * Replaces the output function; NULL silences the log. Once it returns, the old output runs on no other thread and is
 * not called again, so its userdata may be freed. The output itself may call it. An output that this waits for must
 * not wait for the caller: a timer callback that replaces an output that waits for the timer thread's end (as a stop or
 * start of the timers may, see KIV_timer.h) is the one case that the library sees, and there the replacement returns
 * without waiting.
 */
KIV_API void KIV_LogSetOutputFunction(KIV_LogOutputFunction function, void* userdata);

KIV_END_DECLS

#endif
