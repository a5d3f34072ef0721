/**
 * @file
 * The version of the library that is loaded. Any thread may ask.
 */
#ifndef KIV_VERSION_H
#define KIV_VERSION_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A version number. */
typedef struct KIV_Version {
  uint8_t major; /**< Changes when the interface breaks. */
  uint8_t minor; /**< Changes when it grows. */
  uint8_t patch; /**< Changes with fixes. */
} KIV_Version;

/**
 * Fills `version`, unless it is NULL. When the hint KIV_LEGACY_VERSION is on at the first call, the minor number is
 * reported as the patch number and the minor number as 0.
 */
KIV_API void KIV_GetVersion(KIV_Version* version);

/** Returns the id of the commit that the library was built from, as a constant text. */
KIV_API const char* KIV_GetRevision(void);

/** Returns 0: revisions have no numbers. */
KIV_API int KIV_GetRevisionNumber(void);

KIV_END_DECLS

#endif
