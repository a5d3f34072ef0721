/*
 * Answers questions about the device by passing them to the Android layer, checking or tidying the
 * values on the way.
 */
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
  int seconds_left = -1;
  int percent_left = -1;
  const bool known = Android_PowerInfo(&power, &seconds_left, &percent_left);
  // If the query fails, -1 and unknown are reported whatever it may have left in the variables.
  kiv::storeIfWanted(seconds, known ? seconds_left : -1);
  kiv::storeIfWanted(percent, known ? percent_left : -1);
  return known ? power : KIV_POWERSTATE_UNKNOWN;
}
