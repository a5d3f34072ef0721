#include "base/support/failure.h"
#include "video/android_calls.h"
#include "video/render_calls.h"

#define WEAK [[gnu::weak]]

WEAK KIV_VideoDevice* Android_CreateDevice() { return nullptr; }
WEAK int Android_ShowMessageBox(const KIV_MessageBoxData*, int*) { return -1; }
WEAK bool Android_JNI_ShouldMinimizeOnFocusLoss() { return true; }
WEAK void Android_NativeWindowFormat(int, int) {}

WEAK int KIV_CreateWindowTexture(KIV_VideoDevice*, KIV_Window*, uint32_t*, void**, int*) { return kiv::unsupported(); }
WEAK int KIV_UpdateWindowTexture(KIV_VideoDevice*, KIV_Window*, const KIV_Rect*, int) { return kiv::unsupported(); }
WEAK void KIV_DestroyWindowTexture(KIV_VideoDevice*, KIV_Window*) {}
