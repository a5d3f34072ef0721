/**
 * @file
 * Why a call failed. Each thread has an error text of its own; a call that succeeds need not clear it.
 */
#ifndef KIV_ERROR_H
#define KIV_ERROR_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** One of the fixed errors of KIV_Error(). */
typedef int32_t KIV_ErrorCode;

/** The values of KIV_ErrorCode. */
enum {
  KIV_ERRORCODE_OUT_OF_MEMORY = 0, /**< "Out of memory" */
  KIV_ERRORCODE_READ = 1,          /**< "Error reading from datastream" */
  KIV_ERRORCODE_WRITE = 2,         /**< "Error writing to datastream" */
  KIV_ERRORCODE_SEEK = 3,          /**< "Error seeking in datastream" */
  KIV_ERRORCODE_UNSUPPORTED = 4    /**< "That operation is not supported" */
};

/**
 * Sets the calling thread's error text, printf-style; an argument may be the current text. A NULL format changes
 * nothing. Always returns -1.
 */
KIV_API int KIV_SetError(const char* format, ...) KIV_PRINTF(1, 2);

/** Sets the fixed text of `code`, or "Unknown KIV error". Always returns -1. */
KIV_API int KIV_Error(KIV_ErrorCode code);

/** Returns the calling thread's error text, empty when none is set. It is valid until the thread's next error. */
KIV_API const char* KIV_GetError(void);

/** Copies the error text into `buffer`, cut to `maxlen` bytes with its terminator, and returns `buffer`. */
KIV_API char* KIV_GetErrorMsg(char* buffer, int maxlen);

/** Makes the calling thread's error text empty. */
KIV_API void KIV_ClearError(void);

KIV_END_DECLS

#endif
