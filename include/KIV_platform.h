/**
 * @file
 * The device that the library runs on. Any thread may call these.
 */
#ifndef KIV_PLATFORM_H
#define KIV_PLATFORM_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Returns the constant text "Android". */
KIV_API const char* KIV_GetPlatform(void);

/** Tells whether the device counts as a tablet. */
KIV_API KIV_Bool KIV_IsTablet(void);

/** Asks the system to open `url` in another application. Returns 0, or -1 on failure. */
KIV_API int KIV_OpenURL(const char* url);

KIV_END_DECLS

#endif
