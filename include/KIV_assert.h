/**
 * @file
 * Assertions that can be retried, ignored or counted. Any thread may call these; each report is handled on its own
 * thread, beside those of other threads.
 */
#ifndef KIV_ASSERT_H
#define KIV_ASSERT_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** The record of one assertion site. Its owner starts it with the condition and all else zero. */
typedef struct KIV_AssertData {
  int32_t always_ignore;       /**< Failures are counted, but the handler is not asked. */
  uint32_t trigger_count;      /**< Failures since the last reset. */
  const char* condition;       /**< The text of the condition. */
  const char* file_name;       /**< Stored at the first failure. */
  int32_t line;                /**< Stored at the first failure. */
  const char* function;        /**< Stored at the first failure. */
  struct KIV_AssertData* next; /**< The next older record of the report. */
} KIV_AssertData;

/** A handler's answer. */
typedef int32_t KIV_AssertState;

/** The values of KIV_AssertState. */
enum {
  KIV_ASSERTSTATE_RETRY = 0,        /**< Test the condition again. */
  KIV_ASSERTSTATE_BREAK = 1,        /**< Stop in the debugger. */
  KIV_ASSERTSTATE_ABORT = 2,        /**< KIV_Quit(), then end the process with code 42; at once during another abort. */
  KIV_ASSERTSTATE_IGNORE = 3,       /**< Go on. */
  KIV_ASSERTSTATE_ALWAYS_IGNORE = 4 /**< Go on, and do not ask again for this site. */
};

/**
 * Decides what follows a failure. `data` is a copy of the site's record as this failure left it, valid during the call.
 * It runs on the thread that reports, with no lock of the library held, and may be running on other threads at the same
 * time. It may call anything of the library that this thread may call: log, set and read errors and hints, add and
 * remove timers, reset the report, and stop the library with KIV_QuitSubSystem() or KIV_Quit(). An assertion that fails
 * inside a handler aborts.
 */
typedef KIV_AssertState (*KIV_AssertionHandler)(const KIV_AssertData* data, void* userdata);

/** Reports a false `condition`, and tests it again for as long as the handler answers retry. */
#define KIV_ASSERT(condition)                                                    \
  do {                                                                           \
    static KIV_AssertData kiv_site = {0, 0, #condition, NULL, 0, NULL, NULL};    \
    KIV_AssertState kiv_answer = KIV_ASSERTSTATE_RETRY;                          \
    while (kiv_answer == KIV_ASSERTSTATE_RETRY && !(condition)) {                \
      kiv_answer = KIV_ReportAssertion(&kiv_site, __func__, __FILE__, __LINE__); \
    }                                                                            \
    if (kiv_answer == KIV_ASSERTSTATE_BREAK) __builtin_trap();                   \
  } while (0)

/** Counts a failure, asks the handler and returns retry, break or ignore. On abort it does not return. */
KIV_API KIV_AssertState KIV_ReportAssertion(KIV_AssertData* data, const char* function, const char* file, int line);

/** Installs a handler; NULL installs the default one. With a handler of its own, KIV_Quit() logs the report. */
KIV_API void KIV_SetAssertionHandler(KIV_AssertionHandler handler, void* userdata);

/** Returns the installed handler, and its userdata through `userdata` unless that is NULL. */
KIV_API KIV_AssertionHandler KIV_GetAssertionHandler(void** userdata);

/**
 * Returns the default handler. It logs the failure and takes its answer from the environment variable KIV_ASSERT, else
 * from a message box, else from the console.
 */
KIV_API KIV_AssertionHandler KIV_GetDefaultAssertionHandler(void);

/** Returns the newest record of the sites that have failed, or NULL. The records stay their sites' own. */
KIV_API const KIV_AssertData* KIV_GetAssertionReport(void);

/** Empties the report and returns its records to their first state. */
KIV_API void KIV_ResetAssertionReport(void);

KIV_END_DECLS

#endif
