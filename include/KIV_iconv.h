/**
 * @file
 * Conversion between ASCII, ISO-8859-1, UTF-8, UTF-16, UTF-32, UCS-2, UCS-4 and WCHAR_T.
 * Append BE or LE to a name to fix its byte order. Malformed input becomes U+FFFD or '?'. A converter serves one thread
 * at a time. No error text is set.
 */
#ifndef KIV_ICONV_H
#define KIV_ICONV_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open converter. */
typedef struct KIV_iconv_descriptor KIV_iconv_descriptor;

/** What KIV_iconv_open() returns on failure. */
#define KIV_ICONV_INVALID ((KIV_iconv_descriptor*)-1)

#define KIV_ICONV_ERROR ((size_t)-1)      /**< A general failure; these encodings never give it. */
#define KIV_ICONV_FULL ((size_t)-2)       /**< The output has no room for the next character. */
#define KIV_ICONV_ILLEGAL ((size_t)-3)    /**< An invalid sequence; these encodings never give it. */
#define KIV_ICONV_INCOMPLETE ((size_t)-4) /**< The input ends inside a character. */

/**
 * Opens a converter; a NULL or empty name means the locale's character set. Returns KIV_ICONV_INVALID for an unknown
 * name or when memory runs out.
 */
KIV_API KIV_iconv_descriptor* KIV_iconv_open(const char* tocode, const char* fromcode);

/** Frees a converter, unless it is KIV_ICONV_INVALID. Returns 0. */
KIV_API int KIV_iconv_close(KIV_iconv_descriptor* descriptor);

/**
 * Converts whole characters and moves both pointers and counts past them. Returns their number once the input is used
 * up, else KIV_ICONV_FULL or KIV_ICONV_INCOMPLETE.
 */
KIV_API size_t KIV_iconv(KIV_iconv_descriptor* descriptor, const char** inbuf, size_t* inbytesleft, char** outbuf,
                         size_t* outbytesleft);

/**
 * Converts `length` bytes; a NULL or empty name means UTF-8. Returns the result followed by four zero bytes, to be
 * freed with KIV_free(), or NULL.
 */
KIV_API char* KIV_iconv_string(const char* tocode, const char* fromcode, const char* text, size_t length);

KIV_END_DECLS

#endif
