// Where the application's thread learns that the activity was paused or resumed.
#include <cstdint>

#include "android/lifecycle.h"
#include "events/senders.h"
#include "video/android/audio_calls.h"
#include "video/android/driver.h"
#include "video/device.h"

using namespace kiv::android;

namespace {

void Android_BackupGLContext(KIV_Window* window) {
  if (!window) return;
  dataOf(window)->saved_context = KIV_GL_GetCurrentContext();
  KIV_GL_MakeCurrent(window, nullptr);
  dataOf(window)->context_released = true;
}

// True when the saved context was lost; a new one is then tried in its place.
bool Android_RestoreGLContext(KIV_Window* window) {
  if (!window) return false;
  Android_WindowData& data = *dataOf(window);
  KIV_GL_MakeCurrent(window, nullptr);  // Or the next call could be skipped, and the new surface never be bound.
  const bool lost = KIV_GL_MakeCurrent(window, data.saved_context) < 0;
  if (lost) {
    {
      // A pause may have come since the resume: the creation waits for it to end, which takes the lock.
      const kiv::ScopedUnlock unlocked(Android_ActivityMutex);
      data.saved_context = KIV_GL_CreateContext(window);
    }
    KIV_GL_MakeCurrent(window, data.saved_context);
  }
  data.context_released = false;
  return lost;
}

void announcePause() {
  KIV_PostWindowEvent(Android_Window, KIV_WINDOWEVENT_MINIMIZED, 0, 0);
  KIV_PostTypeOnlyEvent(KIV_APP_WILLENTERBACKGROUND);
  KIV_PostTypeOnlyEvent(KIV_APP_DIDENTERBACKGROUND);
}

// Once stopped, the application could no longer save its state.
bool applicationKnowsOfPause() {
  const int unread =
      KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_PEEK, KIV_APP_DIDENTERBACKGROUND, KIV_APP_DIDENTERBACKGROUND);
  return unread <= int64_t{KIV_SemValue(Android_PauseSem)};
}

void stop(bool with_audio) {
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    Android_Stopped = true;
    if (!KIV_HasExternalGLContext()) Android_BackupGLContext(Android_Window);
  }
  if (with_audio) {
    androidaudio_PauseDevices();
    openslES_PauseDevices();
    aaudio_PauseDevices();
  }
}

void resume(KIV_VideoDevice* device, bool with_audio) {
  dataOf(device).state = RunState::kRunning;
  {
    const kiv::ScopedLock lock(Android_ActivityMutex);
    Android_Stopped = false;
  }
  KIV_PostTypeOnlyEvent(KIV_APP_WILLENTERFOREGROUND);
  KIV_PostTypeOnlyEvent(KIV_APP_DIDENTERFOREGROUND);
  KIV_PostWindowEvent(Android_Window, KIV_WINDOWEVENT_RESTORED, 0, 0);
  if (with_audio) {
    androidaudio_ResumeDevices();
    openslES_ResumeDevices();
    aaudio_ResumeDevices();
  }
  // An activity that is woken only to quit has no surface.
  if (!KIV_HasExternalGLContext() && !KIV_HasEvent(KIV_QUIT)) {
    bool lost = false;
    {
      const kiv::ScopedLock lock(Android_ActivityMutex);
      lost = Android_RestoreGLContext(Android_Window);
    }
    // After the lock, as a watcher may destroy the window. A quit that woke the restore's wait ends the activity.
    if (lost && !KIV_HasEvent(KIV_QUIT)) {
      KIV_Event reset = {};
      reset.type = KIV_RENDER_DEVICE_RESET;
      KIV_PushEvent(&reset);
    }
  }
  Android_RestoreScreenKeyboard(device);
}

void advance(KIV_VideoDevice* device, bool blocking) {
  RunState& state = dataOf(device).state;
  const bool with_audio = blocking || dataOf(device).pause_audio;
  switch (state) {
    case RunState::kRunning:
      if (KIV_SemTryWait(Android_PauseSem) != 0) return;
      announcePause();
      [[fallthrough]];
    case RunState::kPausing: state = applicationKnowsOfPause() ? RunState::kStopping : RunState::kPausing; return;
    case RunState::kStopping:
      state = RunState::kPaused;
      stop(with_audio);
      [[fallthrough]];
    case RunState::kPaused:
      if ((blocking ? KIV_SemWait : KIV_SemTryWait)(Android_ResumeSem) == 0) resume(device, with_audio);
  }
}

void pump(KIV_VideoDevice* device, bool blocking) {
  applyResize();
  advance(device, blocking);
  if (aaudio_IsPlaybackStalled()) {
    aaudio_PauseDevices();
    aaudio_ResumeDevices();
  }
}

}  // namespace

void Android_PumpEventsBlocking(KIV_VideoDevice* device) { pump(device, true); }

void Android_PumpEventsNonBlocking(KIV_VideoDevice* device) { pump(device, false); }
