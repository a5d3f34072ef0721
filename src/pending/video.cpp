/*
 * Weak fallbacks for window textures: create and update report unsupported, so destroy has nothing
 * to release.
 */
#include "base/support/failure.h"
#include "video/render_calls.h"

#define WEAK [[gnu::weak]]

WEAK int KIV_CreateWindowTexture(KIV_VideoDevice*, KIV_Window*, uint32_t*, void**, int*) { return kiv::unsupported(); }
WEAK int KIV_UpdateWindowTexture(KIV_VideoDevice*, KIV_Window*, const KIV_Rect*, int) { return kiv::unsupported(); }
WEAK void KIV_DestroyWindowTexture(KIV_VideoDevice*, KIV_Window*) {}
