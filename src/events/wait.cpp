#include "events/wait.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

#include "KIV_init.h"
#include "KIV_timer.h"
#include "base/support/lock.h"
#include "base/support/scope.h"
#include "events/device_calls.h"
#include "events/pump.h"
#include "events/queue.h"
#include "events/queue_control.h"
#include "events/video_calls.h"
#include "events/video_records.h"

namespace kiv::events {
namespace {

constexpr int kForever = -1;

// Joysticks and sensors that are plugged in during a wait are noticed after at most this long.
constexpr int kDeviceScanIntervalMs = 3000;

// The thread that is blocked in the driver. It is kept here and not in the video device, so that a push never has to
// look at a device that another thread may be freeing.
struct Waiter {
  std::atomic<bool> expected = false;  // Spares a push the lock.
  RecursiveMutex lock;                 // Taken before the queue's.
  KIV_VideoDevice* device = nullptr;
  KIV_Window* window = nullptr;  // Null when there is nobody to wake.
};

constinit Waiter waiter;

class Deadline {
 public:
  explicit Deadline(int timeout_ms) : unlimited_(timeout_ms < 0), end_(KIV_GetTicks() + timeout_ms) {}

  // Milliseconds from 0 up, or kForever.
  int remaining() const { return unlimited_ ? kForever : std::max(static_cast<int32_t>(end_ - KIV_GetTicks()), 0); }

 private:
  bool unlimited_;
  uint32_t end_;
};

int next(KIV_Event* event, KIV_EventAction action, bool include_sentinel) {
  return KIV_AccessEventQueue(event, 1, action, KIV_FIRSTEVENT, KIV_LASTEVENT, include_sentinel);
}

// The result of a wait, unless it has to go on.
std::optional<int> tryGet(KIV_Event* event) {
  const int count = next(event, KIV_EVENTACTION_GET, false);
  return count == 0 ? std::nullopt : std::optional<int>(count > 0);
}

int poll(KIV_Event* event) {
  if (next(event, KIV_EVENTACTION_GET, true) <= 0) return 0;
  if (event) return event->type != KIV_POLL_SENTINEL_EVENT;

  KIV_Event oldest;
  if (next(&oldest, KIV_EVENTACTION_PEEK, true) <= 0 || oldest.type != KIV_POLL_SENTINEL_EVENT) return 1;
  removeSentinel();
  return 0;
}

bool watchesJoysticks() { return KIV_WasInit(KIV_INIT_JOYSTICK) && pumpUpdatesJoysticks(); }
bool watchesSensors() { return KIV_WasInit(KIV_INIT_SENSOR) && pumpUpdatesSensors(); }

// The window through which the driver can be woken; null when it cannot, or when other devices need polling anyway.
KIV_Window* windowToWaitOn(const KIV_VideoDevice* device) {
  if (!device || !device->WaitEventTimeout || !device->SendWakeupEvent) return nullptr;
  if ((watchesJoysticks() && KIV_NumJoysticks() > 0) || (watchesSensors() && KIV_NumSensors() > 0)) return nullptr;
  KIV_Window* window = device->windows;
  while (window && window->is_destroying) window = window->next;
  return window;
}

// 1 with an event, 0 without, and negative when the driver's wait failed.
int KIV_WaitEventWithVideo(KIV_VideoDevice* device, KIV_Window* window, KIV_Event* event, const Deadline& deadline) {
  const bool sliced = watchesJoysticks() || watchesSensors();
  for (;;) {
    KIV_PumpEventsEx(true);

    waiter.expected = true;
    const ScopeExit withdraw([] {
      const ScopedLock lock(waiter.lock);
      waiter.window = nullptr;
      waiter.expected = false;
    });
    {
      // Looking and registering are one step, so that an event added in between cannot go unnoticed.
      const ScopedLock lock(waiter.lock);
      if (const auto result = tryGet(event)) return *result;
      waiter.device = device;
      waiter.window = window;
    }

    const int remaining = deadline.remaining();
    if (remaining == 0) return 0;
    const bool cut_short = sliced && (remaining == kForever || remaining > kDeviceScanIntervalMs);
    const int status = device->WaitEventTimeout(device, cut_short ? kDeviceScanIntervalMs : remaining);
    if (status < 0 || (status == 0 && !cut_short)) return status;
  }
}

int waitByPolling(KIV_Event* event, const Deadline& deadline) {
  for (;; KIV_Delay(1)) {
    KIV_PumpEventsEx(true);
    if (const auto result = tryGet(event)) return *result;
    if (deadline.remaining() == 0) return 0;
  }
}

int wait(KIV_Event* event, int timeout_ms) {
  if (const auto result = tryGet(event)) return *result;
  const Deadline deadline(timeout_ms);
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (KIV_Window* window = windowToWaitOn(device)) {
    if (const int result = KIV_WaitEventWithVideo(device, window, event, deadline); result >= 0) return result;
  }
  return waitByPolling(event, deadline);
}

}  // namespace

void wakeWaiter() {
  if (!waiter.expected) return;
  const ScopedLock lock(waiter.lock);
  if (waiter.window) waiter.device->SendWakeupEvent(waiter.device, std::exchange(waiter.window, nullptr));
}

}  // namespace kiv::events

int KIV_WaitEventTimeout(KIV_Event* event, int timeout) {
  if (!kiv::events::isSentinelQueued()) KIV_PumpEventsEx(true);
  return timeout == 0 ? kiv::events::poll(event) : kiv::events::wait(event, timeout);
}

int KIV_PollEvent(KIV_Event* event) { return KIV_WaitEventTimeout(event, 0); }

int KIV_WaitEvent(KIV_Event* event) { return KIV_WaitEventTimeout(event, kiv::events::kForever); }
