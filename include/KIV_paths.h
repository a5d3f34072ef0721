/**
 * @file
 * Where an application's files are. Any thread may ask.
 */
#ifndef KIV_PATHS_H
#define KIV_PATHS_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Fails, with NULL: an Android application has no directory that it runs from. KIV_RWFromFile() opens its assets. */
KIV_API char* KIV_GetBasePath(void);

/**
 * Returns the directory for settings and saved games, with a final slash, or NULL. Free it with KIV_free(). Android
 * gives each application its own, so the two names are not used.
 */
KIV_API char* KIV_GetPrefPath(const char* organization, const char* application);

KIV_END_DECLS

#endif
