// The permission that the two native drivers ask for before they record.
#pragma once

#include "android/permissions.h"
#include "base/support/failure.h"

namespace kiv::audio {

// Blocks until the user has answered. Returns 0, or -1 with the error text set.
inline int requireRecordPermission() {
  if (Android_JNI_RequestPermission("android.permission.RECORD_AUDIO")) return 0;
  return fail("This app doesn't have RECORD_AUDIO permission");
}

}  // namespace kiv::audio
