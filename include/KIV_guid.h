/**
 * @file
 * Identifiers of 16 bytes and their text form, 32 hexadecimal digits. Any thread may call these.
 */
#ifndef KIV_GUID_H
#define KIV_GUID_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An identifier. */
typedef struct KIV_GUID {
  uint8_t data[16]; /**< Its bytes. */
} KIV_GUID;

/** Writes as many bytes of the text form as fit in `size` with a terminator; 33 holds all. Ignores a NULL buffer. */
KIV_API void KIV_GUIDToString(KIV_GUID guid, char* buffer, int size);

/** Reads the text form. Missing bytes, and characters that are no digits, count as 0. */
KIV_API KIV_GUID KIV_GUIDFromString(const char* text);

KIV_END_DECLS

#endif
