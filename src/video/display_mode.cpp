/*
 * Keeps each display's modes in a sorted list, finds the one nearest to a request and has the
 * driver switch to it. KIV_AddModeToDisplay builds the list in the order of
 * KIV_CompareDisplayModes, and the search in closestListedMode leans on that order to stop early.
 * Functions that take an index look up the display first and then share the same search, as does a
 * window's fullscreen mode. KIV_ApplyDisplayMode writes current_mode, and only once the driver has
 * agreed.
 */
#include <algorithm>
#include <tuple>

#include "KIV_pixels.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"
#include "surface/format.h"
#include "video/device.h"
#include "video/display.h"
#include "video/window.h"

using namespace kiv;
using namespace kiv::video;

// Four 4-byte fields and an 8-byte pointer: a target with 4-byte pointers fails to build here.
static_assert(sizeof(KIV_DisplayMode) == 24);

namespace {

constexpr Size kFallbackSize = {640, 480};

// In a mode, zero stands for "whatever".
template <class T>
constexpr T orElse(T value, T fallback) {
  return value ? value : fallback;
}

// Compares driver_data by pointer, so modes with equal numbers but different driver data count as
// different.
bool isIdentical(const KIV_DisplayMode& a, const KIV_DisplayMode& b) {
  return a.format == b.format && a.w == b.w && a.h == b.h && a.refresh_rate == b.refresh_rate &&
         a.driver_data == b.driver_data;
}

// Both modes are large enough, and `mode` is listed after `match`.
bool isCloser(const KIV_DisplayMode& mode, const KIV_DisplayMode& match, const KIV_DisplayMode& target) {
  // Sizes fall down the list, so a later mode that is still large enough wastes less.
  if (mode.w < match.w || mode.h < match.h) return true;
  if (mode.format == match.format) {
    // The size is equal from here on and rates fall down the list. For a target of 60 and rates of
    // 144, 75, 60 and 50, the match moves to 75 and then 60, and 50 is refused.
    return mode.refresh_rate >= target.refresh_rate && mode.refresh_rate != match.refresh_rate;
  }
  return mode.format == target.format || (bitsPerPixel(mode.format) >= bitsPerPixel(target.format) &&
                                          pixelType(mode.format) == pixelType(target.format));
}

const KIV_DisplayMode* closestListedMode(const KIV_VideoDisplay& display, KIV_DisplayMode target) {
  target.format = orElse(target.format, display.desktop_mode.format);
  target.refresh_rate = orElse(target.refresh_rate, display.desktop_mode.refresh_rate);

  const KIV_DisplayMode* match = nullptr;
  for (const KIV_DisplayMode& mode : display.modes) {
    // Widths only fall from here, so no later mode is wide enough. Zero fits any width.
    if (mode.w && mode.w < target.w) break;
    if (mode.h && mode.h < target.h) {
      // For a target of 1280x1024, 1600x900 is skipped because a narrower mode may be taller, but
      // 1280x720 ends the search: what follows is lower still or too narrow.
      if (mode.w && mode.w == target.w) break;
      continue;
    }
    if (!match || isCloser(mode, *match, target)) match = &mode;
  }
  return match;
}

int copyStoredMode(int display_index, KIV_DisplayMode KIV_VideoDisplay::*which, KIV_DisplayMode* mode) {
  const KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  if (!display) return -1;
  storeIfWanted(mode, display->*which);
  return 0;
}

}  // namespace

int kiv::video::fullscreenModeOf(KIV_Window& window, KIV_DisplayMode& mode) {
  KIV_VideoDisplay* display = KIV_DisplayOfWindow(&window);
  if (!display) return -1;
  if (window.has(KIV_WINDOW_FULLSCREEN_DESKTOP)) {
    mode = display->desktop_mode;
    return 0;
  }

  // A cleared fullscreen_mode asks for the windowed size, and closestListedMode fills in the
  // desktop's format and rate.
  KIV_DisplayMode want = window.fullscreen_mode;
  want.w = orElse(want.w, window.windowed.w);
  want.h = orElse(want.h, window.windowed.h);
  if (KIV_FindClosestModeOfDisplay(display, &want, &mode)) return 0;
  mode = {};
  return fail("Couldn't find display mode match");
}

// The signs are swapped so that larger modes come first: 1920x1080 against 1280x720 gives 0 - 1 =
// -1. driver_data is not compared, so modes that differ only there are duplicates.
int KIV_CompareDisplayModes(const KIV_DisplayMode& a, const KIV_DisplayMode& b) {
  const auto keys = [](const KIV_DisplayMode& mode) {
    return std::tuple(mode.w, mode.h, bitsPerPixel(mode.format), pixelLayout(mode.format), mode.refresh_rate);
  };
  return (keys(a) < keys(b)) - (keys(a) > keys(b));
}

bool KIV_AddModeToDisplay(KIV_VideoDisplay* display, const KIV_DisplayMode* mode) {
  auto& modes = display->modes;
  // The binary search needs a sorted list, and inserting at the place it finds keeps it sorted.
  const KIV_DisplayMode* place = std::ranges::partition_point(
      modes, [&](const KIV_DisplayMode& listed) { return KIV_CompareDisplayModes(listed, *mode) < 0; });
  // A refused mode is not in the list, so KIV_FreeDisplayModes won't free its driver_data; that
  // stays with the caller.
  if (place != modes.end() && KIV_CompareDisplayModes(*place, *mode) == 0) return false;
  return modes.insert(place - modes.begin(), *mode);
}

int KIV_CountDisplayModes(KIV_VideoDisplay* display) {
  // A display whose driver listed nothing is asked again at the next count.
  if (display->modes.empty()) callDriver(display->device, &KIV_VideoDevice::GetDisplayModes, display);
  return display->modes.count();
}

// The list owns the driver data. Modes copied out of it share the pointer, which is good only
// until this call.
void KIV_FreeDisplayModes(KIV_VideoDisplay* display) {
  for (const KIV_DisplayMode& mode : display->modes) KIV_free(mode.driver_data);
  display->modes.reset();
}

KIV_DisplayMode* KIV_FindClosestModeOfDisplay(KIV_VideoDisplay* display, const KIV_DisplayMode* want,
                                              KIV_DisplayMode* closest) {
  if (!want || !closest) return invalidParameter("mode/closest");
  if (KIV_CountDisplayModes(display) < 1) return nullptr;
  const KIV_DisplayMode* match = closestListedMode(*display, *want);
  if (!match) return nullptr;

  // Width and height are taken as a pair, never one from each mode. A listed 0x0 with a request
  // for 800x600 gives 800x600; if both are 0x0, the result is 640x480.
  const KIV_DisplayMode& sized = match->w && match->h ? *match : *want;
  *closest = KIV_DisplayMode{
      .format = orElse<uint32_t>(orElse(match->format, want->format), KIV_PIXELFORMAT_RGB888),
      .w = orElse(sized.w, kFallbackSize.w),
      .h = orElse(sized.h, kFallbackSize.h),
      .refresh_rate = orElse(match->refresh_rate, want->refresh_rate),
      .driver_data = match->driver_data,
  };
  return closest;
}

int KIV_ApplyDisplayMode(KIV_VideoDisplay* display, const KIV_DisplayMode* mode) {
  const KIV_DisplayMode& current = display->current_mode;
  KIV_DisplayMode chosen = display->desktop_mode;
  if (mode) {
    // Zero fields keep what is on now, unlike in closestListedMode, where they mean the desktop's
    // values.
    const KIV_DisplayMode want = {orElse(mode->format, current.format), orElse(mode->w, current.w),
                                  orElse(mode->h, current.h), orElse(mode->refresh_rate, current.refresh_rate)};
    if (!KIV_FindClosestModeOfDisplay(display, &want, &chosen)) {
      return fail("No video mode large enough for %dx%d", want.w, want.h);
    }
  }
  // Comes before the driver check, so a driver that can't switch modes still succeeds when nothing
  // has to change.
  if (isIdentical(chosen, current)) return 0;

  KIV_VideoDevice* device = display->device;
  if (!device->SetDisplayMode) return fail("KIV video driver doesn't support changing display mode");
  if (device->SetDisplayMode(device, display, &chosen) < 0) return -1;
  display->current_mode = chosen;
  return 0;
}

int KIV_GetNumDisplayModes(int display_index) {
  KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  return display ? KIV_CountDisplayModes(display) : -1;
}

int KIV_GetDisplayMode(int display_index, int mode_index, KIV_DisplayMode* mode) {
  KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  if (!display) return -1;
  // Counting first fills an empty list, which the index check needs.
  const int count = KIV_CountDisplayModes(display);
  if (!display->modes.hasIndex(mode_index)) return fail("index must be in the range of 0 - %d", count - 1);
  storeIfWanted(mode, display->modes[mode_index]);
  return 0;
}

int KIV_GetDesktopDisplayMode(int display_index, KIV_DisplayMode* mode) {
  return copyStoredMode(display_index, &KIV_VideoDisplay::desktop_mode, mode);
}

int KIV_GetCurrentDisplayMode(int display_index, KIV_DisplayMode* mode) {
  return copyStoredMode(display_index, &KIV_VideoDisplay::current_mode, mode);
}

KIV_DisplayMode* KIV_GetClosestDisplayMode(int display_index, const KIV_DisplayMode* want, KIV_DisplayMode* closest) {
  KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  return display ? KIV_FindClosestModeOfDisplay(display, want, closest) : nullptr;
}

int KIV_GetWindowDisplayMode(KIV_Window* window, KIV_DisplayMode* mode) {
  if (!validate(window)) return -1;
  if (!mode) return invalidParameter("mode");
  return fullscreenModeOf(*window, *mode);
}

int KIV_SetWindowDisplayMode(KIV_Window* window, const KIV_DisplayMode* mode) {
  if (!validate(window)) return -1;
  // The wish is kept even while the window isn't fullscreen; null resets it to zeros.
  window->fullscreen_mode = mode ? *mode : KIV_DisplayMode{};
  if (!isFullscreenVisible(*window) || window->has(KIV_WINDOW_FULLSCREEN_DESKTOP)) return 0;

  KIV_DisplayMode closest;
  // The wish is already stored, so finding no match for it now still returns 0.
  if (fullscreenModeOf(*window, closest) < 0) return 0;
  return KIV_ApplyDisplayMode(KIV_DisplayOfWindow(window), &closest);
}
