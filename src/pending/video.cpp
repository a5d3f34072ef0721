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
WEAK void KIV_CalculateGammaRamp(float, uint16_t*) {}
WEAK KIV_Surface* KIV_CreateRGBSurfaceFrom(void*, int, int, int, int, uint32_t, uint32_t, uint32_t, uint32_t) {
  return nullptr;
}
WEAK KIV_Bool KIV_PixelFormatEnumToMasks(uint32_t, int*, uint32_t*, uint32_t*, uint32_t*, uint32_t*) { return 0; }
