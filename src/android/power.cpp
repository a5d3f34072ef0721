// The battery, from the system's latest broadcast about it.
#include <optional>

#include "android/glue.h"
#include "base/android_calls.h"
#include "base/support/saturate.h"

namespace {

using kiv::jni::Object;

// The default for an extra that the broadcast lacks, which keeps it apart from a real 0, such as
// "plugged" on battery power.
constexpr int kMissing = -1;
constexpr int kStatusFull = 5;

struct Battery {
  bool plugged;
  bool charged;
  bool present;
  int percent;
};

std::optional<Battery> Android_JNI_GetPowerInfo() {
  kiv::jni::Frame frame;
  jobject context = kiv::android::requireContext(frame);
  auto* filter = frame.construct<Object<"android/content/IntentFilter">>("android.intent.action.BATTERY_CHANGED");
  constexpr Object<"android/content/BroadcastReceiver"> kNoReceiver = nullptr;
  // With a null receiver nothing is registered: the call returns the last sticky broadcast at
  // once, and there is nothing to unregister later.
  jobject intent = frame.call<Object<"android/content/Intent">>(context, "registerReceiver", kNoReceiver, filter);

  const auto extra = [&](const char* name) { return frame.call<int>(intent, "getIntExtra", name, kMissing); };
  const int plugged = extra("plugged");
  const int status = extra("status");
  const int level = extra("level");
  const int scale = extra("scale");
  const bool present = frame.call<bool>(intent, "getBooleanExtra", "present", false);
  // One missing number discards the whole report, and the caller then gets an unknown state.
  if (!frame || plugged == kMissing || status == kMissing || level == kMissing || scale == kMissing) return {};
  // A level of 45 on a scale of 50 gives 45 * 100 / 50 = 90 percent. The product is taken in 64
  // bits so that it cannot overflow, and a scale of 0 gives 0 instead of a division by zero.
  return Battery{plugged > 0, status == kStatusFull, present,
                 scale == 0 ? 0 : kiv::saturate<int>(int64_t{level} * 100 / scale)};
}

// The order decides: an unplugged battery counts as discharging even when full, and presence
// matters just for one that is plugged in and not full.
KIV_PowerState stateOf(const Battery& battery) {
  if (!battery.plugged) return KIV_POWERSTATE_ON_BATTERY;
  if (battery.charged) return KIV_POWERSTATE_CHARGED;
  return battery.present ? KIV_POWERSTATE_CHARGING : KIV_POWERSTATE_NO_BATTERY;
}

}  // namespace

// Returns true even without a report; the unknown state and the -1 values carry that news.
bool Android_PowerInfo(KIV_PowerState* state, int* seconds, int* percent) {
  const std::optional<Battery> battery = Android_JNI_GetPowerInfo();
  *state = battery ? stateOf(*battery) : KIV_POWERSTATE_UNKNOWN;
  *seconds = -1;
  *percent = battery && *state != KIV_POWERSTATE_NO_BATTERY ? battery->percent : -1;
  return true;
}
