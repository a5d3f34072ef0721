/*
 * Sets and reads a window's position, size and size limits. The setters write the new value into
 * the window first and then call the driver's slot with the window, so the driver finds the value
 * there. While a window is fullscreen, a new position or size goes into `windowed` instead of x,
 * y, w and h. A new limit ends in KIV_SetWindowSize, which pulls the current size inside it and
 * reports a resize if the size has changed.
 */
#include <algorithm>

#include "base/support/out_parameter.h"
#include "video/display.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// A limit of 0 is no limit.
int withinLimits(int value, int minimum, int maximum) {
  // With limits of 100 and 300, a value of 50 becomes 100 and 400 becomes 300; with a maximum of
  // 0, 400 stays.
  value = std::max(value, minimum);
  return maximum ? std::min(value, maximum) : value;
}

// The device, when the window is valid and both sides are positive.
KIV_VideoDevice* validateSize(const KIV_Window* window, Size size, const char* w_name, const char* h_name) {
  // The window is checked before the sides and the width before the height, so only the first
  // fault is reported, under the name the caller uses for that argument.
  KIV_VideoDevice* device = validate(window);
  if (!device) return nullptr;
  if (size.w < 1) return kiv::invalidParameter(w_name);
  if (size.h < 1) return kiv::invalidParameter(h_name);
  return device;
}

// The new limit must already be stored in the window, because the slot gets nothing but the
// window. A fullscreen window keeps the stored limit, but neither the driver call nor the resize
// happens.
void applyNewLimit(KIV_VideoDevice* device, KIV_Window* window,
                   void (*KIV_VideoDevice::*slot)(KIV_VideoDevice*, KIV_Window*)) {
  if (window->has(KIV_WINDOW_FULLSCREEN)) return;
  callDriver(device, slot, window);
  // A window of 640 by 480 whose minimum has just become 800 by 600 is resized to 800 by 600.
  KIV_SetWindowSize(window, withinLimits(window->w, window->min_w, window->max_w),
                    withinLimits(window->h, window->min_h, window->max_h));
}

// The member pointers let one function serve the size and both limits. An invalid window gives
// zeros, so the caller never reads unset variables.
void reportSize(const KIV_Window* window, int KIV_Window::*width, int KIV_Window::*height, int* w, int* h) {
  const bool valid = validate(window) != nullptr;
  kiv::storeIfWanted(w, valid ? window->*width : 0);
  kiv::storeIfWanted(h, valid ? window->*height : 0);
}

}  // namespace

namespace kiv::video {

Size pixelSizeOf(KIV_VideoDevice& device, KIV_Window& window) {
  // The window's own size is the starting value and stands unless the driver writes another.
  Size size = {window.w, window.h};
  callDriver(&device, &KIV_VideoDevice::GetWindowSizeInPixels, &window, &size.w, &size.h);
  return size;
}

void reportPixelSize(KIV_Window* window, SizeSlot slot, int* w, int* h) {
  Size size;
  if (KIV_VideoDevice* device = validate(window)) {
    if (device->*slot) {
      (device->*slot)(device, window, &size.w, &size.h);
    } else {
      size = pixelSizeOf(*device, *window);
    }
  }
  kiv::storeIfWanted(w, size.w);
  kiv::storeIfWanted(h, size.h);
}

}  // namespace kiv::video

void KIV_SetWindowPosition(KIV_Window* window, int x, int y) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return;
  if (isCenteredPosition(x) || isCenteredPosition(y)) {
    // The position code also tells which display is meant. If both coordinates are centered, the
    // one in x chooses and the one in y is not consulted; with x = 10 and a centered y, the
    // display comes from y and x stays 10.
    const int index = displayOfPositionCode(*device, isCenteredPosition(x) ? x : y);
    const KIV_Point centered = centeredIn(boundsOf(device->displays[index]), window->windowed.w, window->windowed.h);
    if (isCenteredPosition(x)) x = centered.x;
    if (isCenteredPosition(y)) y = centered.y;
  }

  const bool fullscreen = window->has(KIV_WINDOW_FULLSCREEN);
  // An undefined coordinate leaves the old one in place. For a fullscreen window the position is
  // only remembered and the driver is not called.
  if (!isUndefinedPosition(x)) (fullscreen ? window->windowed.x : window->x) = x;
  if (!isUndefinedPosition(y)) (fullscreen ? window->windowed.y : window->y) = y;
  if (!fullscreen) callDriver(device, &KIV_VideoDevice::SetWindowPosition, window);
}

void KIV_GetWindowPosition(KIV_Window* window, int* x, int* y) {
  if (!validate(window)) return;
  // A fullscreen window reports the corner of its display, or 0, 0 if it has none. For an invalid
  // window the outputs are not written, unlike in the size getters.
  KIV_Rect origin = {window->x, window->y};
  if (window->has(KIV_WINDOW_FULLSCREEN)) {
    KIV_VideoDisplay* display = KIV_DisplayOfWindow(window);
    origin = display ? boundsOf(*display) : KIV_Rect{};
  }
  kiv::storeIfWanted(x, origin.x);
  kiv::storeIfWanted(y, origin.y);
}

void KIV_SetWindowSize(KIV_Window* window, int w, int h) {
  KIV_VideoDevice* device = validateSize(window, {w, h}, "w", "h");
  if (!device) return;
  window->windowed.w = withinLimits(w, window->min_w, window->max_w);
  window->windowed.h = withinLimits(h, window->min_h, window->max_h);

  if (window->has(KIV_WINDOW_FULLSCREEN)) {
    // Only a visible fullscreen window with a mode of its own reacts to the new size at once. A
    // desktop fullscreen, hidden or minimized one just remembers it in `windowed`.
    if (isFullscreenVisible(*window) && !window->has(KIV_WINDOW_FULLSCREEN_DESKTOP)) {
      window->last_fullscreen_flags = 0;  // Or the update would find nothing to do.
      KIV_UpdateFullscreenState(window, true);
    }
    return;
  }

  const Size before = {window->w, window->h};
  window->setSize(window->windowed.w, window->windowed.h);
  callDriver(device, &KIV_VideoDevice::SetWindowSize, window);
  // The comparison comes after the driver call, so a size that the driver has adjusted in the
  // window is taken into account.
  if (before != Size{window->w, window->h}) KIV_OnWindowResized(window);
}

void KIV_GetWindowSize(KIV_Window* window, int* w, int* h) { reportSize(window, &KIV_Window::w, &KIV_Window::h, w, h); }

void KIV_GetWindowSizeInPixels(KIV_Window* window, int* w, int* h) {
  reportPixelSize(window, &KIV_VideoDevice::GetWindowSizeInPixels, w, h);
}

int KIV_GetWindowBordersSize(KIV_Window* window, int* top, int* left, int* bottom, int* right) {
  int scratch = 0;
  // Null outputs are pointed at one shared scratch variable, so the driver gets four usable
  // pointers. The zeros remain as the answer when the window is invalid or the driver lacks the
  // operation.
  for (int** side : {&top, &left, &bottom, &right}) {
    if (!*side) *side = &scratch;
    **side = 0;
  }
  return askDriver(&KIV_VideoDevice::GetWindowBordersSize, window, top, left, bottom, right);
}

void KIV_SetWindowMinimumSize(KIV_Window* window, int min_w, int min_h) {
  KIV_VideoDevice* device = validateSize(window, {min_w, min_h}, "min_w", "min_h");
  if (!device) return;
  // A maximum of 0 sets no bound, hence the extra tests. With a maximum of 800 by 600, a minimum
  // of 900 by 100 is refused for its width alone, and neither side is stored.
  if ((window->max_w && min_w > window->max_w) || (window->max_h && min_h > window->max_h)) {
    kiv::fail("KIV_SetWindowMinimumSize(): Tried to set minimum size larger than maximum size");
    return;
  }
  window->min_w = min_w;
  window->min_h = min_h;
  applyNewLimit(device, window, &KIV_VideoDevice::SetWindowMinimumSize);
}

void KIV_SetWindowMaximumSize(KIV_Window* window, int max_w, int max_h) {
  KIV_VideoDevice* device = validateSize(window, {max_w, max_h}, "max_w", "max_h");
  if (!device) return;
  // A minimum of 0 needs no special case here, since validateSize has already refused a maximum
  // below 1.
  if (max_w < window->min_w || max_h < window->min_h) {
    kiv::fail("KIV_SetWindowMaximumSize(): Tried to set maximum size smaller than minimum size");
    return;
  }
  window->max_w = max_w;
  window->max_h = max_h;
  applyNewLimit(device, window, &KIV_VideoDevice::SetWindowMaximumSize);
}

void KIV_GetWindowMinimumSize(KIV_Window* window, int* w, int* h) {
  reportSize(window, &KIV_Window::min_w, &KIV_Window::min_h, w, h);
}

void KIV_GetWindowMaximumSize(KIV_Window* window, int* w, int* h) {
  reportSize(window, &KIV_Window::max_w, &KIV_Window::max_h, w, h);
}
