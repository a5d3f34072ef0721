#include "KIV_platform.h"
#include "KIV_power.h"
#include "base/android_calls.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"

const char* KIV_GetPlatform() { return "Android"; }

KIV_Bool KIV_IsTablet() { return Android_JNI_IsTablet(); }

int KIV_OpenURL(const char* url) {
  if (!url) return kiv::invalidParameter("url");
  return KIV_SYS_OpenURL(url);
}

KIV_PowerState KIV_GetPowerInfo(int* seconds, int* percent) {
  KIV_PowerState power = KIV_POWERSTATE_UNKNOWN;
  int secondsLeft = -1;
  int percentLeft = -1;
  const bool known = Android_PowerInfo(&power, &secondsLeft, &percentLeft);
  kiv::storeIfWanted(seconds, known ? secondsLeft : -1);
  kiv::storeIfWanted(percent, known ? percentLeft : -1);
  return known ? power : KIV_POWERSTATE_UNKNOWN;
}
