/**
 * @file
 * The user's languages.
 */
#ifndef KIV_LOCALE_H
#define KIV_LOCALE_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A language, and perhaps a country. */
typedef struct KIV_Locale {
  const char* language; /**< Such as "en"; NULL ends a list. */
  const char* country;  /**< Such as "US"; NULL or empty when there is none. */
} KIV_Locale;

/**
 * Returns the locales of the hint KIV_PREFERRED_LOCALES, else the system's, best first. One KIV_free() releases the
 * list and its texts. Returns NULL when none is known, or with the error text set when memory runs out. Any thread.
 */
KIV_API KIV_Locale* KIV_GetPreferredLocales(void);

KIV_END_DECLS

#endif
