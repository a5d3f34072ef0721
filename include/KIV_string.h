/**
 * @file
 * Bytes, texts and wide texts. Any thread may call these.
 * Like their namesakes in the C library they trust their arguments, and they set no error text.
 */
#ifndef KIV_STRING_H
#define KIV_STRING_H

#include <stdarg.h>

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Copies bytes between blocks that do not overlap; returns `to`. */
KIV_API void* KIV_memcpy(void* to, const void* from, size_t size);

/** Copies bytes between blocks that may overlap; returns `to`. */
KIV_API void* KIV_memmove(void* to, const void* from, size_t size);

/** Fills bytes; returns `to`. */
KIV_API void* KIV_memset(void* to, int value, size_t size);

/** Compares bytes: negative, 0 or positive. */
KIV_API int KIV_memcmp(const void* a, const void* b, size_t size);

/** Returns the number of bytes before the terminator. */
KIV_API size_t KIV_strlen(const char* text);

/** Copies what fits into `size` bytes, always terminated. Returns the length of `from`. */
KIV_API size_t KIV_strlcpy(char* to, const char* from, size_t size);

/** Appends what fits into `size` bytes in all. Returns the length that it tried to make. */
KIV_API size_t KIV_strlcat(char* to, const char* from, size_t size);

/** Returns a copy, to be freed with KIV_free(), or NULL. */
KIV_API char* KIV_strdup(const char* text);

/** Returns the first `c` in the text, or NULL. */
KIV_API char* KIV_strchr(const char* text, int c);

/** Returns the last `c` in the text, or NULL. */
KIV_API char* KIV_strrchr(const char* text, int c);

/** Returns the first occurrence of `part`, or NULL. */
KIV_API char* KIV_strstr(const char* text, const char* part);

/** KIV_strstr() without regard to case. */
KIV_API char* KIV_strcasestr(const char* text, const char* part);

/** Compares texts: negative, 0 or positive. */
KIV_API int KIV_strcmp(const char* a, const char* b);

/** KIV_strcmp() over at most `count` bytes. */
KIV_API int KIV_strncmp(const char* a, const char* b, size_t count);

/** KIV_strcmp() without regard to case. */
KIV_API int KIV_strcasecmp(const char* a, const char* b);

/** KIV_strncmp() without regard to case. */
KIV_API int KIV_strncasecmp(const char* a, const char* b, size_t count);

/** Cuts the next token out of a text, as strtok_r() does; NULL after the last. */
KIV_API char* KIV_strtokr(char* text, const char* separators, char** state);

/** Reverses the bytes in place; returns `text`. */
KIV_API char* KIV_strrev(char* text);

/** Makes the ASCII letters upper case in place; returns `text`. */
KIV_API char* KIV_strupr(char* text);

/** Makes the ASCII letters lower case in place; returns `text`. */
KIV_API char* KIV_strlwr(char* text);

/** Copies what fits into `size` bytes without cutting a UTF-8 sequence. Returns the bytes copied. */
KIV_API size_t KIV_utf8strlcpy(char* to, const char* from, size_t size);

/** Returns the number of UTF-8 characters. */
KIV_API size_t KIV_utf8strlen(const char* text);

/** KIV_utf8strlen() over at most `limit` bytes. */
KIV_API size_t KIV_utf8strnlen(const char* text, size_t limit);

/** KIV_strlen() for wide texts. */
KIV_API size_t KIV_wcslen(const wchar_t* text);

/** KIV_strlcpy() for wide texts; `size` counts units. */
KIV_API size_t KIV_wcslcpy(wchar_t* to, const wchar_t* from, size_t size);

/** KIV_strlcat() for wide texts; `size` counts units. */
KIV_API size_t KIV_wcslcat(wchar_t* to, const wchar_t* from, size_t size);

/** KIV_strdup() for wide texts. */
KIV_API wchar_t* KIV_wcsdup(const wchar_t* text);

/** KIV_strstr() for wide texts. */
KIV_API wchar_t* KIV_wcsstr(const wchar_t* text, const wchar_t* part);

/** KIV_strcmp() for wide texts. */
KIV_API int KIV_wcscmp(const wchar_t* a, const wchar_t* b);

/** KIV_strncmp() for wide texts. */
KIV_API int KIV_wcsncmp(const wchar_t* a, const wchar_t* b, size_t count);

/** KIV_strcasecmp() for wide texts. */
KIV_API int KIV_wcscasecmp(const wchar_t* a, const wchar_t* b);

/** KIV_strncasecmp() for wide texts. */
KIV_API int KIV_wcsncasecmp(const wchar_t* a, const wchar_t* b, size_t count);

/** Reads a decimal int; 0 when there is none. */
KIV_API int KIV_atoi(const char* text);

/** Reads a double; 0 when there is none. */
KIV_API double KIV_atof(const char* text);

/** Reads a long, and stores where it ended unless `end` is NULL. */
KIV_API long KIV_strtol(const char* text, char** end, int base);

/** KIV_strtol() for an unsigned long. */
KIV_API unsigned long KIV_strtoul(const char* text, char** end, int base);

/** KIV_strtol() for a long long. */
KIV_API long long KIV_strtoll(const char* text, char** end, int base);

/** KIV_strtol() for an unsigned long long. */
KIV_API unsigned long long KIV_strtoull(const char* text, char** end, int base);

/** Reads a double, and stores where it ended unless `end` is NULL. */
KIV_API double KIV_strtod(const char* text, char** end);

/** Writes `value` in a radix from 2 to 36, with upper-case letters, and returns `buffer`, which must be large enough.
 */
KIV_API char* KIV_itoa(int value, char* buffer, int radix);

/** KIV_itoa() for an unsigned int. */
KIV_API char* KIV_uitoa(unsigned value, char* buffer, int radix);

/** KIV_itoa() for a long. */
KIV_API char* KIV_ltoa(long value, char* buffer, int radix);

/** KIV_itoa() for an unsigned long. */
KIV_API char* KIV_ultoa(unsigned long value, char* buffer, int radix);

/** KIV_itoa() for a long long. */
KIV_API char* KIV_lltoa(long long value, char* buffer, int radix);

/** KIV_itoa() for an unsigned long long. */
KIV_API char* KIV_ulltoa(unsigned long long value, char* buffer, int radix);

/** Scans a text as sscanf() does; returns the number of values stored. */
KIV_API int KIV_sscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

/** KIV_sscanf() with an argument list. */
KIV_API int KIV_vsscanf(const char* text, const char* format, va_list arguments);

/** Formats as snprintf() does; a NULL format is an empty one. Returns the length of the whole text. */
KIV_API int KIV_snprintf(char* buffer, size_t size, const char* format, ...) KIV_PRINTF(3, 4);

/** KIV_snprintf() with an argument list. */
KIV_API int KIV_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);

/** Formats into a new block, to be freed with KIV_free(). Returns its length, or a negative number and stores NULL. */
KIV_API int KIV_asprintf(char** text, const char* format, ...) KIV_PRINTF(2, 3);

/** KIV_asprintf() with an argument list. */
KIV_API int KIV_vasprintf(char** text, const char* format, va_list arguments);

KIV_END_DECLS

#endif
