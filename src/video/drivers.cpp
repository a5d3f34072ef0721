/*
 * Holds the table of built-in drivers, whose order gives the public indices, and finds an entry by
 * index or by name in any case.
 */
#include "KIV_video.h"
#include "base/support/text.h"
#include "video/android_calls.h"
#include "video/device.h"
#include "video/dummy/dummy_video.h"
#include "video/offscreen/offscreen_video.h"

namespace {

constexpr KIV_VideoBootstrap kDrivers[] = {
    {"Android", "KIV Android video driver", Android_CreateDevice, Android_ShowMessageBox},
    {"offscreen", "KIV offscreen video driver", OFFSCREEN_CreateDevice, nullptr},
    {"dummy", "KIV dummy video driver", DUMMY_CreateDevice, nullptr},
};

}  // namespace

namespace kiv::video {

DriverTable builtInDrivers() { return kDrivers; }

// Returns the first match, or null.
const KIV_VideoBootstrap* findDriver(DriverTable drivers, std::string_view name) {
  for (const KIV_VideoBootstrap& driver : drivers) {
    if (equalsIgnoringCase(driver.name, name)) return &driver;
  }
  return nullptr;
}

}  // namespace kiv::video

int KIV_GetNumVideoDrivers() { return std::size(kDrivers); }

const char* KIV_GetVideoDriver(int index) {
  // A negative index turns into a huge unsigned value, -1 into 4294967295, so one comparison
  // covers both ends.
  return static_cast<unsigned>(index) < std::size(kDrivers) ? kDrivers[index].name : nullptr;
}
