/*
 * Creates windows whose outline is taken from a surface, and sets or reports that outline. Such a
 * window is made borderless and far off screen, and its shaper remembers the position that was
 * asked for. KIV_SetWindowShape makes the move there, at most once, after the driver has been
 * given a shape.
 */
#include "KIV_shape.h"
#include "base/support/out_parameter.h"
#include "base/support/saturate.h"
#include "video/window.h"

using namespace kiv::video;

static_assert(sizeof(KIV_WindowShapeMode) == 8);

namespace {

constexpr int kOffScreen = -1000;

// Looking for the window in the live list comes first, so a null or stale pointer counts as not
// shaped and is not read.
KIV_WindowShaper* shaperOf(const KIV_Window* window) { return isLiveWindow(window) ? window->shaper : nullptr; }

// As at creation, an undefined coordinate centres the window, whereas KIV_SetWindowPosition would keep it.
int asCreationCoordinate(uint32_t requested) {
  const int value = static_cast<int>(requested);
  return isUndefinedPosition(value) ? KIV_POS_CENTERED | (value & kPositionDisplayBits) : value;
}

}  // namespace

KIV_Window* KIV_CreateShapedWindow(const char* title, unsigned x, unsigned y, unsigned w, unsigned h,
                                   KIV_WindowFlags flags) {
  flags = (flags | KIV_WINDOW_BORDERLESS) & ~(KIV_WINDOW_FULLSCREEN | KIV_WINDOW_RESIZABLE);
  // Unsigned sizes too large for an int are capped at its maximum instead of turning negative.
  KIV_Window* window =
      KIV_CreateWindow(title, kOffScreen, kOffScreen, kiv::saturate<int>(w), kiv::saturate<int>(h), flags);
  if (!window) return nullptr;

  KIV_VideoDevice& device = *KIV_CurrentVideoDevice();
  KIV_WindowShaper* shaper = device.CreateShaper ? device.CreateShaper(window) : kiv::unsupported();
  // A window without a shaper is of no use here, so it is destroyed, with the reason for the
  // failure kept.
  if (!shaper) return abandonWindow(device, *window);
  shaper->requested_x = x;
  shaper->requested_y = y;
  shaper->mode = {.kind = 0, .parameter = {.cutoff = 1}};
  shaper->has_shape = false;
  window->shaper = shaper;
  return window;
}

KIV_Bool KIV_IsShapedWindow(const KIV_Window* window) { return shaperOf(window) != nullptr; }

int KIV_SetWindowShape(KIV_Window* window, KIV_Surface* shape, KIV_WindowShapeMode* mode) {
  KIV_WindowShaper* shaper = shaperOf(window);
  if (!shaper) return KIV_SHAPE_NOT_SHAPED_WINDOW;
  if (!shape) return KIV_SHAPE_INVALID;
  // Without a mode the shaper keeps its earlier one, but the driver is still handed the null.
  if (mode) shaper->mode = *mode;
  const int result = KIV_CurrentVideoDevice()->SetWindowShape(shaper, shape, mode);
  // A failure does not reset this: a shape that was set earlier still counts.
  if (result >= 0) shaper->has_shape = true;

  if (shaper->requested_x && shaper->requested_y) {
    KIV_SetWindowPosition(window, asCreationCoordinate(shaper->requested_x), asCreationCoordinate(shaper->requested_y));
    // Zeros mark the move as done, so a later shape does not pull back a window that has been
    // moved since.
    shaper->requested_x = shaper->requested_y = 0;
  }
  return result;
}

int KIV_GetShapedWindowMode(KIV_Window* window, KIV_WindowShapeMode* mode) {
  const KIV_WindowShaper* shaper = shaperOf(window);
  if (!shaper) return KIV_SHAPE_NOT_SHAPED_WINDOW;
  // A null mode asks only whether a shape was set. With a mode to fill in, the call succeeds even
  // before that and gives the initial one.
  if (!mode && !shaper->has_shape) return KIV_SHAPE_NOT_SET;
  kiv::storeIfWanted(mode, shaper->mode);
  return 0;
}
