/*
 * Starts and stops video and holds the one current device. A start first ends the earlier session,
 * then brings up events and input, picks a driver, makes its device current and only then lets the
 * driver initialize. KIV_VideoQuit goes the other way: input, windows, driver, the current
 * pointer, and last the device itself. Much of the code called on the way finds the device through
 * the shared state, so steps that need it must lie between the setting and the clearing of that
 * pointer.
 */
#include "video/device.h"

#include <atomic>

#include "KIV_hints.h"
#include "KIV_init.h"
#include "KIV_textinput.h"
#include "KIV_video.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/text.h"
#include "base/timer/ticks.h"
#include "events/keyboard.h"
#include "events/mouse.h"
#include "events/touch.h"
#include "video/display.h"
#include "video/egl.h"
#include "video/window.h"

namespace kiv::video {
namespace {

struct State {
  std::atomic<KIV_VideoDevice*> device = nullptr;
  // Never reset, so each start gets a new serial. Window ids begin at 1 again with each device,
  // and the serial tells a window from one with the same id and address in an earlier session.
  uint64_t starts = 0;
  bool stopping = false;  // While the windows' last events run watchers, which may ask for a stop or a start.
};
constinit State state;

struct InputState {
  int (*start)();
  void (*stop)();
};

constexpr InputState kInputStates[] = {
    {KIV_KeyboardStartup, KIV_KeyboardShutdown},
    {KIV_MouseStartup, KIV_MouseShutdown},
    {KIV_TouchStartup, KIV_TouchShutdown},
};

// Stops the first `started` entries, last one first, then the events. When the mouse fails to
// start, i is 1 and only the keyboard is stopped.
void stopInput(size_t started = std::size(kInputStates)) {
  while (started > 0) kInputStates[--started].stop();
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
}

bool startInput() {
  if (KIV_InitSubSystem(KIV_INIT_EVENTS) < 0) return false;
  for (size_t i = 0; i < std::size(kInputStates); ++i) {
    if (kInputStates[i].start() < 0) {
      // Holds on to the error text of the failed start while the cleanup runs.
      KeepError reason;
      stopInput(i);
      return false;
    }
  }
  return true;
}

KIV_VideoDevice* createDevice(const KIV_VideoBootstrap& driver) {
  KIV_VideoDevice* device = driver.create();
  if (device) device->name = driver.name;
  return device;
}

KIV_VideoDevice* chooseDevice(DriverTable drivers, const char* names) {
  if (viewOf(names).empty()) {
    for (const KIV_VideoBootstrap& driver : drivers) {
      if (KIV_VideoDevice* device = createDevice(driver)) return device;
    }
  }
  // Names are tried from left to right, and an unknown one or one whose driver gives no device is
  // passed over: "nosuch,android" ends up with android. With no names the table was already tried
  // in order above, and this loop does not run.
  for (auto rest = viewOf(names); !rest.empty();) {
    const KIV_VideoBootstrap* driver = findDriver(drivers, takeUntil(rest, ','));
    if (KIV_VideoDevice* device = driver ? createDevice(*driver) : nullptr) return device;
  }
  return names ? fail("%s not available", names) : fail("No available video device");
}

// A single read of the atomic pointer needs no lock. Code that must keep the device from changing
// while it works with it holds lifetime_lock.
void makeCurrent(KIV_VideoDevice* device) {
  ScopedLock lock(lifetime_lock);
  state.device = device;
}

int startDevice(KIV_VideoDevice& device) {
  device.next_window_id = 1;
  device.serial = ++state.starts;
  // The driver adds its displays during VideoInit, and KIV_AppendDisplay fails without a current
  // device. It also lets KIV_VideoQuit clean up if a later step fails.
  makeCurrent(&device);
  KIV_GL_ResetAttributes();
  if (device.VideoInit(&device) < 0) return -1;
  if (device.displays.empty()) return fail("The video driver did not add any displays");
  return 0;
}

// Text events are on from the start, but a screen keyboard appears only when the application has asked for one.
void startTextInputQuietly() {
  const bool unset = !KIV_GetHint(kScreenKeyboardHint);
  if (unset) KIV_SetHint(kScreenKeyboardHint, "0");
  KIV_StartTextInput();
  if (unset) KIV_SetHint(kScreenKeyboardHint, nullptr);
}

void suspendScreenSaver(bool suspended) {
  KIV_VideoDevice* device = state.device;
  // The driver is called only when the state changes.
  if (!device || device->screen_saver_suspended == suspended) return;
  device->screen_saver_suspended = suspended;
  callDriver(device, &KIV_VideoDevice::SuspendScreenSaver);
}

void freeDisplays(KIV_VideoDevice& device) {
  for (KIV_VideoDisplay& display : device.displays) {
    KIV_FreeDisplayModes(&display);
    // Driver data is freed as one plain block, so a driver must allocate it with the library's
    // allocator and keep nothing in it that needs its own cleanup.
    KIV_free(display.desktop_mode.driver_data);
    KIV_free(display.driver_data);
  }
  device.displays.reset();
}

}  // namespace

int start(DriverTable drivers, const char* driver_name) {
  if (state.stopping) return fail("Video cannot start while it stops");
  KIV_VideoQuit();
  KIV_TicksStart();
  if (!startInput()) return -1;

  const HintValue hint(kDriverHint);
  KIV_VideoDevice* device = chooseDevice(drivers, driver_name ? driver_name : hint.get());
  if (!device) {
    KeepError reason;
    // No device is current yet, so KIV_VideoQuit would return at once; the input is stopped
    // directly. After startDevice the full quit is needed.
    stopInput();
    return -1;
  }
  if (startDevice(*device) < 0) {
    KeepError reason;
    KIV_VideoQuit();
    return -1;
  }

  if (!KIV_GetHintBoolean("KIV_VIDEO_ALLOW_SCREENSAVER", false)) KIV_DisableScreenSaver();
  startTextInputQuietly();
  KIV_EnsureBlankDefaultCursor();
  return 0;
}

KIV_VideoDevice* requireDevice() {
  KIV_VideoDevice* device = state.device;
  if (!device) return fail("Video subsystem has not been initialized");
  return device;
}

}  // namespace kiv::video

using namespace kiv::video;

KIV_VideoDevice* KIV_CurrentVideoDevice() { return state.device; }

bool KIV_HasExternalGLContext() { return KIV_GetHintBoolean("KIV_VIDEO_EXTERNAL_CONTEXT", false); }

int KIV_VideoInit(const char* driver_name) { return start(builtInDrivers(), driver_name); }

void KIV_VideoQuit() {
  KIV_VideoDevice* device = state.device;
  // A watcher of the windows' last events may ask to quit again, which must not tear the device
  // down twice.
  if (!device || state.stopping) return;
  state.stopping = true;
  stopInput();
  KIV_EnableScreenSaver();
  while (device->windows) destroyWindow(*device, *device->windows);
  device->VideoQuit(device);
  // This comes after VideoQuit, so the driver can still find its device, and before the freeing,
  // so that nobody else finds one that is going away.
  makeCurrent(nullptr);
  freeDisplays(*device);
  // What is still loaded was loaded by the application, which may go on calling it: only the record goes.
  kiv::destroy(std::exchange(device->egl_data, nullptr));
  device->DeleteDevice(device);
  state.stopping = false;
}

const char* KIV_GetCurrentVideoDriver() {
  const KIV_VideoDevice* device = requireDevice();
  return device ? device->name : nullptr;
}

void KIV_DisableScreenSaver() { suspendScreenSaver(true); }

void KIV_EnableScreenSaver() { suspendScreenSaver(false); }

KIV_Bool KIV_IsScreenSaverEnabled() {
  const KIV_VideoDevice* device = state.device;
  return !device || !device->screen_saver_suspended;
}
