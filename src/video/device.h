// The current video device, the driver table, and the checks that exported calls begin with.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "events/video_calls.h"
#include "events/video_records.h"

struct KIV_VideoBootstrap {
  const char* name;
  const char* description;
  KIV_VideoDevice* (*create)();                                        // Null when the driver is not available.
  int (*show_message_box)(const KIV_MessageBoxData*, int* button_id);  // May be absent; needs no device.
};

// The hint that says that the application makes its own graphics contexts.
bool KIV_HasExternalGLContext();

namespace kiv::video {

inline constexpr const char* kDriverHint = "KIV_VIDEODRIVER";
inline constexpr const char* kScreenKeyboardHint = "KIV_ENABLE_SCREEN_KEYBOARD";

using DriverTable = std::span<const KIV_VideoBootstrap>;

DriverTable builtInDrivers();

// The driver of that name, in any case, or null.
const KIV_VideoBootstrap* findDriver(DriverTable drivers, std::string_view name);

// KIV_VideoInit and KIV_ShowMessageBox, choosing from `drivers`.
int start(DriverTable drivers, const char* driver_name);
int showMessageBox(DriverTable drivers, const KIV_MessageBoxData* data, int* button_id);

// The current device, or null with the error text set.
KIV_VideoDevice* requireDevice();

// The current device when the window is live, or null with the error text set.
KIV_VideoDevice* validate(const KIV_Window* window);

// A live window as it was before a call that posts events. A watcher of them may destroy it and make another, which may
// get its address, and after a restart of video its id too: only the address, the id and the device together tell that
// it is the same window. Any thread may ask.
class KnownWindow {
 public:
  explicit KnownWindow(const KIV_Window& window);

  // Whether it is still there.
  bool isLive() const;

  // validate() for the window as it was: the current device, or null with the error text set.
  KIV_VideoDevice* validate() const;

 private:
  const KIV_Window* window_;
  uint32_t id_;
  uint64_t device_serial_;
};

// Calls an optional operation that has no result, if there is a device and it has the operation.
template <class Slot, class... Arguments>
void callDriver(KIV_VideoDevice* device, Slot KIV_VideoDevice::*slot, Arguments... arguments) {
  if (device && device->*slot) (device->*slot)(device, arguments...);
}

}  // namespace kiv::video
