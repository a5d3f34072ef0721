/*
 * Moves windows into and out of fullscreen and keeps each display's record of its holder in step.
 * KIV_SetWindowFullscreen changes the flags, then KIV_UpdateFullscreenState minimizes another
 * holder, looks for a window with a claim and either takes the display for it or gives the display
 * up. Events sent on the way can lead to a window being destroyed, so a KnownWindow is made first
 * and asked again before the window is touched.
 */
#include "KIV_events.h"
#include "KIV_mouse.h"
#include "base/support/text.h"
#include "events/senders.h"
#include "video/display.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

constexpr KIV_WindowFlags kFullscreenBits = KIV_WINDOW_FULLSCREEN_DESKTOP;

struct Claim {
  KIV_Window* window = nullptr;
  KIV_DisplayMode mode = {};
};

// The newest window that wants the display and for which it has a mode. What `changing` wants is not in its flags yet.
Claim findClaim(KIV_VideoDisplay& display, const KIV_Window& changing, bool fullscreen) {
  // Held for the walk of the window list only; the driver calls that act on the claim run without
  // it.
  kiv::ScopedLock lock(lifetime_lock);
  for (KIV_Window* window = display.device->windows; window; window = window->next) {
    // With `fullscreen` false the changing window is passed over, so another fullscreen window on
    // this display can inherit it.
    const bool wants =
        window == &changing ? fullscreen : isFullscreenVisible(*window) && KIV_DisplayOfWindow(window) == &display;
    KIV_DisplayMode mode;
    if (wants && fullscreenModeOf(*window, mode) == 0) return {window, mode};
  }
  return {};
}

int takeDisplay(KIV_VideoDisplay& display, KIV_Window* window, const KIV_DisplayMode& mode) {
  KIV_VideoDevice* device = display.device;
  // Compared before the driver is called, as the size may change from then on.
  const bool keeps_size = window->w == mode.w && window->h == mode.h;
  // Null stands for the desktop's own mode, as in leaveDisplay. A failure returns before the
  // holder is recorded.
  if (KIV_ApplyDisplayMode(&display, window->has(KIV_WINDOW_FULLSCREEN_DESKTOP) ? nullptr : &mode) < 0) return -1;
  callDriver(device, &KIV_VideoDevice::SetWindowFullscreen, window, &display, true);
  display.fullscreen_window = window;

  // On Android the window's size is its surface's, which the activity reports when it has changed.
  if (keeps_size) {
    KIV_OnWindowResized(window);
  } else if (kiv::viewOf(device->name) != "Android") {
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, mode.w, mode.h);
  }
  KIV_WarpMouseAfterFullscreen(window);
  return 0;
}

void leaveDisplay(KIV_VideoDisplay& display, KIV_Window* window) {
  KIV_VideoDevice* device = display.device;
  KIV_ApplyDisplayMode(&display, nullptr);
  callDriver(device, &KIV_VideoDevice::SetWindowFullscreen, window, &display, false);
  // Cleared before the resize is announced, so whoever answers that finds the display free.
  display.fullscreen_window = nullptr;
  if (device->SetWindowFullscreen) {
    KIV_OnWindowResized(window);
  } else {
    // Without a driver hook nothing else brings the old size back, so it is posted from
    // `windowed`.
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, window->windowed.w, window->windowed.h);
  }
  KIV_WarpMouseAfterFullscreen(window);
}

// Clears only the bits that are not wanted, so a bit that is in both the old and the new set is
// never off in between.
void replaceFullscreenBits(KIV_Window& window, KIV_WindowFlags bits) {
  window.setFlags(kFullscreenBits & ~bits, false);
  window.setFlags(bits, true);
}

}  // namespace

int KIV_UpdateFullscreenState(KIV_Window* window, bool fullscreen) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  const KnownWindow known(*window);
  if (fullscreen && window->is_hiding) return 0;
  KIV_VideoDisplay* display = KIV_DisplayOfWindow(window);
  if (!display) return 0;

  KIV_Window* holder = display->fullscreen_window;
  if (fullscreen && holder && holder != window) {
    KIV_MinimizeWindow(holder);
    device = known.validate();  // The driver may have posted the minimizing, and a watcher destroyed either window.
    display = device ? KIV_DisplayOfWindow(window) : nullptr;
    if (!display) return device ? 0 : -1;
  }

  // Read afresh, because minimizing the other holder may have changed it.
  const bool holds = display->fullscreen_window == window;
  // The XOR leaves the bits that differ from those last applied. A holder that switches between
  // kinds of fullscreen holds the display before and after, and only this difference keeps it from
  // returning early.
  const bool bits_changed = (window->flags ^ window->last_fullscreen_flags) & kFullscreenBits;
  if (holds == fullscreen && !bits_changed) return 0;

  // A window that neither holds nor wants the display only has the driver told. Otherwise the
  // claim decides, and a request for which no mode was found ends in leaveDisplay too.
  if (!holds && !fullscreen) {
    callDriver(device, &KIV_VideoDevice::SetWindowFullscreen, window, display, false);
  } else if (const Claim claim = findClaim(*display, *window, fullscreen); !claim.window) {
    leaveDisplay(*display, window);
  } else if (takeDisplay(*display, claim.window, claim.mode) < 0) {
    return -1;
  }
  // The resize posted on the way may have been answered by destroying the window.
  if (!known.validate()) return -1;
  // Stored only on success, so after a failure the next call still compares with the state last
  // applied.
  window->last_fullscreen_flags = window->flags;
  return 0;
}

// Warps the pointer to the window coordinates it already had, and leaves it alone when another
// window has the mouse focus.
void KIV_WarpMouseAfterFullscreen(KIV_Window* window) {
  if (KIV_GetMouseFocus() != window) return;
  KIV_Point pointer;
  KIV_GetMouseState(&pointer.x, &pointer.y);
  KIV_WarpMouseInWindow(window, pointer.x, pointer.y);
}

int KIV_SetWindowFullscreen(KIV_Window* window, KIV_WindowFlags flags) {
  if (!validate(window)) return -1;
  const KIV_WindowFlags before = window->flags & kFullscreenBits;
  if ((flags & kFullscreenBits) == before) return 0;
  const KnownWindow known(*window);
  replaceFullscreenBits(*window, flags & kFullscreenBits);
  if (KIV_UpdateFullscreenState(window, isFullscreenVisible(*window)) == 0) return 0;
  // The failure may mean that the window is gone, so its old bits are put back only if it still
  // lives.
  if (known.isLive()) replaceFullscreenBits(*window, before);
  return -1;
}
