// Window operations for the rest of the library.
#pragma once

#include "base/support/failure.h"
#include "base/video_calls.h"
#include "video/device.h"

// Rebuilds a live window with other flags, which is how a render driver gets an OpenGL window. Returns 0 or -1.
int KIV_RecreateWindowWithFlags(KIV_Window* window, KIV_WindowFlags flags);

// Brings a window that the driver has just made into the states that the flags ask for.
void KIV_ApplyInitialWindowFlags(KIV_Window* window, KIV_WindowFlags flags);

// Gives the window its display or takes that away; another fullscreen window may then take over. Returns 0 or -1.
int KIV_UpdateFullscreenState(KIV_Window* window, bool fullscreen);

void KIV_WarpMouseAfterFullscreen(KIV_Window* window);

// Like KIV_WindowWithInputFocus, it may be called from any thread, and while video is stopped.
bool KIV_AnyWindowExists();

// KIV_GL_SwapWindow with its result, 0 or -1.
int KIV_SwapWindowChecked(KIV_Window* window);

namespace kiv::video {

struct Size {
  int w = 0;
  int h = 0;

  bool operator==(const Size&) const = default;
};

// Whether the window is one that should be holding its display.
inline bool isFullscreenVisible(const KIV_Window& window) {
  constexpr KIV_WindowFlags kWanted = KIV_WINDOW_FULLSCREEN | KIV_WINDOW_SHOWN;
  return (window.flags & (kWanted | KIV_WINDOW_MINIMIZED)) == kWanted;
}

// The forms of KIV_DestroyWindow, KIV_DestroyWindowSurface and KIV_GetWindowSizeInPixels that do not validate.
void destroyWindow(KIV_VideoDevice& device, KIV_Window& window);
void destroySurface(KIV_VideoDevice& device, KIV_Window& window);
Size pixelSizeOf(KIV_VideoDevice& device, KIV_Window& window);

// Destroys a window whose creation has failed, and keeps the error text.
Failure abandonWindow(KIV_VideoDevice& device, KIV_Window& window);

// Answers a question for a size in pixels through `slot`, or without it as KIV_GetWindowSizeInPixels does. The size of
// an invalid window is 0 by 0.
using SizeSlot = decltype(&KIV_VideoDevice::GetWindowSizeInPixels);
void reportPixelSize(KIV_Window* window, SizeSlot slot, int* w, int* h);

// Calls an optional operation on a window after validating it, and fails when the driver lacks the operation.
template <class Result, class... Parameters, class... Arguments>
Result askDriver(Result (*KIV_VideoDevice::*slot)(KIV_VideoDevice*, KIV_Window*, Parameters...), KIV_Window* window,
                 Arguments... arguments) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return failed();
  if (!(device->*slot)) return unsupported();
  return (device->*slot)(device, window, arguments...);
}

}  // namespace kiv::video
