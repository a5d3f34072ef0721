#include <cstdint>

#include "KIV_events.h"
#include "KIV_video.h"
#include "events/senders.h"
#include "video/device.h"

namespace {

// Of the windows with an id below `bound`, the newest. A watcher of the events posted to one window may destroy any
// window, so the walk finds its place again by ids, which fall along the list.
KIV_Window* newestBelow(uint32_t bound) {
  const kiv::ScopedLock lock(kiv::video::lifetime_lock);
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  KIV_Window* window = device ? device->windows : nullptr;
  while (window && window->id >= bound) window = window->next;
  return window;
}

void postToEveryWindow(uint8_t first, uint8_t second) {
  for (uint32_t bound = UINT32_MAX; KIV_Window* window = newestBelow(bound);) {
    bound = window->id;
    const kiv::video::KnownWindow known(*window);
    KIV_PostWindowEvent(window, first, 0, 0);
    if (known.isLive()) KIV_PostWindowEvent(window, second, 0, 0);
  }
}

}  // namespace

void KIV_OnApplicationWillTerminate() { KIV_PostTypeOnlyEvent(KIV_APP_TERMINATING); }

void KIV_OnApplicationDidReceiveMemoryWarning() { KIV_PostTypeOnlyEvent(KIV_APP_LOWMEMORY); }

void KIV_OnApplicationWillResignActive() {
  postToEveryWindow(KIV_WINDOWEVENT_FOCUS_LOST, KIV_WINDOWEVENT_MINIMIZED);
  KIV_PostTypeOnlyEvent(KIV_APP_WILLENTERBACKGROUND);
}

void KIV_OnApplicationDidEnterBackground() { KIV_PostTypeOnlyEvent(KIV_APP_DIDENTERBACKGROUND); }

void KIV_OnApplicationWillEnterForeground() { KIV_PostTypeOnlyEvent(KIV_APP_WILLENTERFOREGROUND); }

void KIV_OnApplicationDidBecomeActive() {
  KIV_PostTypeOnlyEvent(KIV_APP_DIDENTERFOREGROUND);
  postToEveryWindow(KIV_WINDOWEVENT_FOCUS_GAINED, KIV_WINDOWEVENT_RESTORED);
}
