/*
 * Keeps the device's list of displays and works out which display a point, rectangle or window is
 * on. Where the driver has an operation for bounds or for a window's display, it is asked first;
 * otherwise displays are laid out in a row from left to right and a window belongs to the display
 * nearest its centre. An index is a position in the current device's list, and exported queries by
 * index have it checked by KIV_DisplayByIndex. Looking up a window's display can also change
 * state, because a fullscreen window may pass from one display to another on the way.
 */
#include "video/display.h"

#include <algorithm>

#include "KIV_events.h"
#include "KIV_hints.h"
#include "KIV_string.h"
#include "base/support/failure.h"
#include "base/support/saturate.h"
#include "events/senders.h"
#include "video/device.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// Two coordinates can be 2^32 apart, so the sum of two squares needs more than 64 bits.
using SquaredDistance = unsigned __int128;

// Zero inside the span, whose last pixel is start + length - 1. For a span from 0 of length 1920,
// the value 100 gives 0, and 2000 is 81 away from 1919 and gives 6561. An empty span counts as the
// single point at its start.
SquaredDistance squaredDistanceToSpan(int64_t value, int64_t start, int64_t length) {
  const int64_t nearest = std::max(start, std::min(value, start + length - 1));
  // Larger minus smaller, since a negative difference would become huge in the unsigned type.
  const SquaredDistance distance = std::max(value, nearest) - std::min(value, nearest);
  return distance * distance;
}

KIV_VideoDisplay* displayForRectQuery(int index, const KIV_Rect* rect) {
  KIV_VideoDisplay* display = KIV_DisplayByIndex(index);
  if (display && !rect) return kiv::invalidParameter("rect");
  return display;
}

bool readUsableBoundsHint(KIV_Rect& rect) {
  const char* hint = KIV_GetHint("KIV_DISPLAY_USABLE_BOUNDS");
  // A hint with fewer than four numbers counts as none. The numbers it did have are in the
  // rectangle by then, and the caller goes on to fill it from the driver or from the full bounds.
  return hint && KIV_sscanf(hint, "%d,%d,%d,%d", &rect.x, &rect.y, &rect.w, &rect.h) == 4;
}

// A fullscreen window that has come to lie on another display leaves the old one, and takes the new one if it is free.
void followFullscreenWindow(KIV_VideoDevice& device, KIV_Window& window, KIV_VideoDisplay& now_on) {
  KIV_VideoDisplay* held = device.displays.find([&](auto& display) { return display.fullscreen_window == &window; });
  if (!held || held == &now_on) return;
  // If another window already fills the new display, it keeps it, and this window ends up holding
  // none.
  if (!now_on.fullscreen_window) now_on.fullscreen_window = &window;
  held->fullscreen_window = nullptr;
}

}  // namespace

namespace kiv::video {

int addSingleModeDisplay(const KIV_DisplayMode& desktop_mode, const KIV_DisplayMode& listed_mode) {
  const int index = KIV_AddDisplayForMode(&desktop_mode);
  if (index < 0) return -1;
  if (!KIV_AddModeToDisplay(KIV_DisplayByIndex(index), &listed_mode)) return outOfMemory();
  return 0;
}

// Without the driver's answer a display starts where its left neighbour ends, which is found by
// recursion down to index 0 at the origin. With widths of 1920 and 1280, display 1 gets x = 0 +
// 1920 and y = 0. The sum is made in 64 bits and clamped, so a long row cannot overflow.
KIV_Rect boundsOf(KIV_VideoDisplay& display) {
  KIV_VideoDevice* device = display.device;
  KIV_Rect bounds = {};
  if (device->GetDisplayBounds && device->GetDisplayBounds(device, &display, &bounds) == 0) return bounds;

  const int index = KIV_IndexOfDisplay(&display);
  const KIV_Rect left = index > 0 ? boundsOf(device->displays[index - 1]) : KIV_Rect{};
  return {saturate<int>(int64_t{left.x} + left.w), left.y, display.current_mode.w, display.current_mode.h};
}

// The low bits of a position code carry a display index; one that is not in the list falls back to
// display 0.
int displayOfPositionCode(const KIV_VideoDevice& device, int coordinate) {
  const int index = coordinate & kPositionDisplayBits;
  return device.displays.hasIndex(index) ? index : 0;
}

// A window of 800x600 in bounds of 1920x1080 at the origin lands at (560, 240). One larger than
// the bounds sticks out evenly on both sides: a width of 2000 gives x = -40.
KIV_Point centeredIn(const KIV_Rect& bounds, int w, int h) {
  return {saturate<int>(bounds.x + (int64_t{bounds.w} - w) / 2), saturate<int>(bounds.y + (int64_t{bounds.h} - h) / 2)};
}

int displayIndexOf(KIV_Window& window) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device) return -1;
  if (device->GetWindowDisplayIndex) {
    if (const int index = device->GetWindowDisplayIndex(device, &window); index >= 0) return index;
  }
  // A position code is not a real coordinate, so it must be resolved before the geometry below.
  // When both are codes, x decides.
  if (isPositionCode(window.x)) return displayOfPositionCode(*device, window.x);
  if (isPositionCode(window.y)) return displayOfPositionCode(*device, window.y);

  const int index = KIV_DisplayIndexForRect(window.x, window.y, window.w, window.h);
  if (index >= 0) followFullscreenWindow(*device, window, device->displays[index]);
  return index;
}

}  // namespace kiv::video

int KIV_AddDisplayForMode(const KIV_DisplayMode* desktop_mode) {
  KIV_VideoDisplay display;
  if (desktop_mode) display.desktop_mode = display.current_mode = *desktop_mode;
  return KIV_AppendDisplay(std::move(display), false);
}

// Takes the display over and returns its index. One without a name is named after that index, such
// as "1" for the second.
int KIV_AppendDisplay(KIV_VideoDisplay display, bool send_event) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return -1;
  const int index = device->displays.count();
  display.device = device;
  if (!display.name) display.name = kiv::String::format("%d", index);
  if (!display.name || !device->displays.push(std::move(display))) return kiv::outOfMemory();
  // The event needs the address of the element in the list; the parameter has been moved from.
  if (send_event) KIV_PostDisplayEvent(&device->displays[index], KIV_DISPLAYEVENT_CONNECTED, 0);
  return index;
}

// An index of -1 is refused like any other outside the list, so KIV_DisplayOfWindow can pass on a
// failed lookup unchecked.
KIV_VideoDisplay* KIV_DisplayByIndex(int index) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return nullptr;
  if (!device->displays.hasIndex(index)) {
    return kiv::fail("displayIndex must be in the range 0 - %d", device->displays.count() - 1);
  }
  return &device->displays[index];
}

KIV_VideoDisplay* KIV_DisplayOfWindow(KIV_Window* window) { return KIV_DisplayByIndex(displayIndexOf(*window)); }

// Compares addresses, so a copy of a display is not found. The result is 0 for an unknown display
// as well as for the first.
int KIV_IndexOfDisplay(KIV_VideoDisplay* display) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  for (int i = 0; device && i < device->displays.count(); ++i) {
    if (&device->displays[i] == display) return i;
  }
  return 0;
}

int KIV_DisplayIndexForRect(int x, int y, int w, int h) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device || device->displays.empty()) return kiv::fail("Couldn't find any displays");

  // The 64-bit sum keeps a rectangle near the end of the int range from overflowing. For a point,
  // passed as 1x1, half the size is 0 and the centre is the point itself.
  const KIV_Point center = {kiv::saturate<int>(int64_t{x} + w / 2), kiv::saturate<int>(int64_t{y} + h / 2)};
  int nearest = 0;
  // The largest value there is, so the first display always replaces it.
  auto nearest_distance = ~SquaredDistance{0};
  for (int i = 0; i < device->displays.count(); ++i) {
    const KIV_Rect bounds = boundsOf(device->displays[i]);
    const SquaredDistance distance =
        squaredDistanceToSpan(center.x, bounds.x, bounds.w) + squaredDistanceToSpan(center.y, bounds.y, bounds.h);
    // Distance 0 from a display without area only means that the centre is at its corner, so the
    // search goes on for one that really contains it. Among equally near displays the lowest index
    // wins.
    if (distance == 0 && bounds.w > 0 && bounds.h > 0) return i;
    if (distance < nearest_distance) {
      nearest = i;
      nearest_distance = distance;
    }
  }
  return nearest;
}

int KIV_GetNumVideoDisplays() {
  const KIV_VideoDevice* device = requireDevice();
  return device ? device->displays.count() : 0;
}

const char* KIV_GetDisplayName(int display_index) {
  const KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  return display ? display->name.get() : nullptr;
}

int KIV_GetDisplayBounds(int display_index, KIV_Rect* rect) {
  KIV_VideoDisplay* display = displayForRectQuery(display_index, rect);
  if (!display) return -1;
  *rect = boundsOf(*display);
  return 0;
}

int KIV_GetDisplayUsableBounds(int display_index, KIV_Rect* rect) {
  KIV_VideoDisplay* display = displayForRectQuery(display_index, rect);
  if (!display) return -1;
  // The hint holds for the first display only, and it goes before the driver's answer.
  if (display_index == 0 && readUsableBoundsHint(*rect)) return 0;
  KIV_VideoDevice* device = display->device;
  if (device->GetDisplayUsableBounds && device->GetDisplayUsableBounds(device, display, rect) == 0) return 0;
  *rect = boundsOf(*display);
  return 0;
}

int KIV_GetDisplayDPI(int display_index, float* ddpi, float* hdpi, float* vdpi) {
  KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  if (!display) return -1;
  KIV_VideoDevice* device = display->device;
  if (!device->GetDisplayDPI) return kiv::unsupported();
  // Whatever nonzero code the driver returns, the caller sees -1.
  return device->GetDisplayDPI(device, display, ddpi, hdpi, vdpi) == 0 ? 0 : -1;
}

int KIV_GetDisplayOrientation(int display_index) {
  const KIV_VideoDisplay* display = KIV_DisplayByIndex(display_index);
  return display ? display->orientation : 0;
}

int KIV_GetPointDisplayIndex(const KIV_Point* point) {
  if (!point) return kiv::invalidParameter("point");
  return KIV_DisplayIndexForRect(point->x, point->y, 1, 1);
}

int KIV_GetRectDisplayIndex(const KIV_Rect* rect) {
  if (!rect) return kiv::invalidParameter("rect");
  return KIV_DisplayIndexForRect(rect->x, rect->y, rect->w, rect->h);
}

int KIV_GetWindowDisplayIndex(KIV_Window* window) { return validate(window) ? displayIndexOf(*window) : -1; }

uint32_t KIV_GetWindowPixelFormat(KIV_Window* window) {
  const KIV_VideoDisplay* display = validate(window) ? KIV_DisplayOfWindow(window) : nullptr;
  if (!display) return KIV_PIXELFORMAT_UNKNOWN;
  return display->current_mode.format;
}

void* KIV_GetWindowICCProfile(KIV_Window* window, size_t* size) {
  return askDriver(&KIV_VideoDevice::GetWindowICCProfile, window, size);
}
