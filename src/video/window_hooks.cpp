// What the video core does about window events. The platform's threads come here too.
#include "KIV_events.h"
#include "base/hints.h"
#include "base/support/text.h"
#include "events/mouse.h"
#include "events/senders.h"
#include "video/android_calls.h"
#include "video/display.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// `which` picks the ramps: gaining the focus loads `current`, losing it puts `saved` back. Nothing
// happens for a window without gamma data.
void applyGamma(KIV_Window* window, GammaRamps WindowGamma::*which) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device || !device->SetWindowGammaRamp || !window->gamma) return;
  device->SetWindowGammaRamp(device, window, (*window->gamma.*which).data());
}

bool shouldMinimizeOnFocusLoss(const KIV_Window& window) {
  if (!window.has(KIV_WINDOW_FULLSCREEN) || window.is_destroying) return false;
  if (!Android_JNI_ShouldMinimizeOnFocusLoss()) return false;
  const kiv::HintValue hint("KIV_VIDEO_MINIMIZE_ON_FOCUS_LOSS");
  const bool has_own_mode = !window.has(KIV_WINDOW_FULLSCREEN_DESKTOP);
  // An "auto" hint gives the same answer as the default: a window with its own display mode is
  // minimized, a desktop fullscreen one stays.
  if (kiv::equalsIgnoringCase(kiv::viewOf(hint.get()), "auto")) return has_own_mode;
  return KIV_HintValueToBool(hint.get(), has_own_mode);
}

}  // namespace

void KIV_OnWindowShown(KIV_Window* window) { KIV_OnWindowRestored(window); }

// A restored window that is still hidden fails the test and does not take the display; the same
// holds for a shown one that is still minimized.
void KIV_OnWindowRestored(KIV_Window* window) {
  if (isFullscreenVisible(*window)) KIV_UpdateFullscreenState(window, true);
}

void KIV_OnWindowHidden(KIV_Window* window) { KIV_UpdateFullscreenState(window, false); }

void KIV_OnWindowMinimized(KIV_Window* window) { KIV_UpdateFullscreenState(window, false); }

void KIV_OnWindowMoved(KIV_Window* window) {
  if (window->is_destroying) return;
  const int index = displayIndexOf(*window);
  if (index == -1 || index == window->last_display_index) return;
  // The index is stored before the event goes out, so a watcher that moves the window again is
  // compared with the new display.
  window->last_display_index = index;
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_DISPLAY_CHANGED, index, 0);
}

void KIV_OnWindowResized(KIV_Window* window) {
  // This comes before the early return, so that even a window being destroyed stops offering a
  // surface of the old size.
  window->surface_valid = false;
  if (window->is_destroying) return;
  callDriver(KIV_CurrentVideoDevice(), &KIV_VideoDevice::OnWindowResized, window);
  const KnownWindow known(*window);
  KIV_PostWindowEvent(window, KIV_WINDOWEVENT_SIZE_CHANGED, window->w, window->h);
  // A resize can put the window on another display, so the move check follows, but only if no
  // watcher of the event has destroyed the window.
  if (known.isLive()) KIV_OnWindowMoved(window);
}

void KIV_OnWindowEnter(KIV_Window* window) {
  callDriver(KIV_CurrentVideoDevice(), &KIV_VideoDevice::OnWindowEnter, window);
}

void KIV_OnWindowLeave(KIV_Window*) {}

void KIV_OnWindowFocusGained(KIV_Window* window) {
  applyGamma(window, &WindowGamma::current);
  if (const KIV_MouseRecord* mouse = KIV_GetMouseRecord(); mouse->relative_mode) {
    const KnownWindow known(*window);
    KIV_SetMouseFocusWindow(window);
    if (!known.isLive()) return;  // A watcher of its mouse focus may have destroyed it.
    // The pointer goes to the middle, 400, 300 in a window of 800 by 600.
    if (mouse->relative_mode_warp) KIV_WarpMouseCore(window, window->w / 2, window->h / 2, true);
  }
  KIV_UpdateWindowGrabState(window);
}

void KIV_OnWindowFocusLost(KIV_Window* window) {
  applyGamma(window, &WindowGamma::saved);
  KIV_UpdateWindowGrabState(window);
  // Minimizing comes last, because it can post a resize whose watchers may destroy the window, and
  // nothing here touches the window afterwards.
  if (shouldMinimizeOnFocusLoss(*window)) KIV_MinimizeWindow(window);
}
