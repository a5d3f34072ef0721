// Window operations for the rest of the library.
#pragma once

#include "events/video_calls.h"
#include "events/video_records.h"

// Rebuilds a live window with other flags, which is how a render driver gets an OpenGL window. Returns 0 or -1.
int KIV_RecreateWindowWithFlags(KIV_Window* window, KIV_WindowFlags flags);

// Brings a window that the driver has just made into the states that the flags ask for.
void KIV_ApplyInitialWindowFlags(KIV_Window* window, KIV_WindowFlags flags);

// Gives the window its display or takes that away; another fullscreen window may then take over. Returns 0 or -1.
int KIV_UpdateFullscreenState(KIV_Window* window, bool fullscreen);

void KIV_WarpMouseAfterFullscreen(KIV_Window* window);

// Both may be called from any thread, and while video is stopped.
bool KIV_AnyWindowExists();
KIV_Window* KIV_WindowWithInputFocus();

// KIV_GL_SwapWindow with its result, 0 or -1.
int KIV_SwapWindowChecked(KIV_Window* window);

namespace kiv::video {

// Whether the window is one that should be holding its display.
inline bool isFullscreenVisible(const KIV_Window& window) {
  constexpr KIV_WindowFlags kWanted = KIV_WINDOW_FULLSCREEN | KIV_WINDOW_SHOWN;
  return (window.flags & (kWanted | KIV_WINDOW_MINIMIZED)) == kWanted;
}

// Replaces each centred coordinate by the one that centres the window's windowed size on the display it names.
KIV_Point resolveCentering(KIV_VideoDevice& device, const KIV_Window& window, KIV_Point position);

}  // namespace kiv::video
