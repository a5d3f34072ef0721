/**
 * @file
 * Sorting, checksums, the environment and character classes. Any thread may call these; they set no error text.
 */
#ifndef KIV_STDLIB_H
#define KIV_STDLIB_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Orders two elements: negative, 0 or positive. */
typedef int (*KIV_CompareFunction)(const void* a, const void* b);

/** Returns an element of a sorted array that equals `key`, or NULL. */
KIV_API void* KIV_bsearch(const void* key, const void* base, size_t count, size_t size, KIV_CompareFunction compare);

/** Sorts an array. Ignores NULL. */
KIV_API void KIV_qsort(void* base, size_t count, size_t size, KIV_CompareFunction compare);

/** Continues the CRC-16/ARC `crc`, which starts as 0, over `size` bytes. */
KIV_API uint16_t KIV_crc16(uint16_t crc, const void* data, size_t size);

/** Continues the CRC-32 (IEEE 802.3) `crc`, which starts as 0, over `size` bytes. */
KIV_API uint32_t KIV_crc32(uint32_t crc, const void* data, size_t size);

/**
 * Sets an environment variable; one that exists is kept unless `overwrite` is set. Returns 0, or -1 for an empty name,
 * a name with '=' or a NULL value. As in the C library, no other thread may use the environment meanwhile.
 */
KIV_API int KIV_setenv(const char* name, const char* value, int overwrite);

/** Returns the value of an environment variable, those of the application's manifest included, or NULL. */
KIV_API const char* KIV_getenv(const char* name);

/** Returns the absolute value; the most negative int stays as it is. */
KIV_API int KIV_abs(int x);

/** Returns non-zero for an ASCII letter, else 0. */
KIV_API int KIV_isalpha(int c);

/** Returns non-zero for a decimal digit, else 0. */
KIV_API int KIV_isdigit(int c);

/** Returns non-zero for a hexadecimal digit, else 0. */
KIV_API int KIV_isxdigit(int c);

/** Returns non-zero for ASCII white space, else 0. */
KIV_API int KIV_isspace(int c);

/** Returns non-zero for a space or a tab, else 0. */
KIV_API int KIV_isblank(int c);

/** Returns non-zero for an upper-case ASCII letter, else 0. */
KIV_API int KIV_isupper(int c);

/** Returns non-zero for a lower-case ASCII letter, else 0. */
KIV_API int KIV_islower(int c);

/** Returns non-zero for a printable ASCII character, the space included, else 0. */
KIV_API int KIV_isprint(int c);

/** Returns non-zero for a printable ASCII character other than the space, else 0. */
KIV_API int KIV_isgraph(int c);

/** Returns non-zero for an ASCII control character, else 0. */
KIV_API int KIV_iscntrl(int c);

/** Returns non-zero for an ASCII letter or digit, else 0. */
KIV_API int KIV_isalnum(int c);

/** Returns non-zero for ASCII punctuation, else 0. */
KIV_API int KIV_ispunct(int c);

/** Makes an ASCII letter upper case, and returns anything else unchanged. */
KIV_API int KIV_toupper(int c);

/** Makes an ASCII letter lower case, and returns anything else unchanged. */
KIV_API int KIV_tolower(int c);

KIV_END_DECLS

#endif
