#include "KIV_events.h"
#include "KIV_video.h"
#include "events/senders.h"
#include "video/device.h"

namespace {

void postToEveryWindow(uint8_t first, uint8_t second) {
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  for (KIV_Window* window = device ? device->windows : nullptr; window; window = window->next) {
    KIV_PostWindowEvent(window, first, 0, 0);
    KIV_PostWindowEvent(window, second, 0, 0);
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
