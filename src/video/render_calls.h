// The calls that the video core makes up into the renderer, which defines them.
#pragma once

#include <cstdint>

#include "KIV_window.h"

struct KIV_VideoDevice;

// These three replace the device's framebuffer operations and show a window surface through a texture of an accelerated
// renderer. A failure of the first call after video start makes the core stay with the driver's own framebuffer.
int KIV_CreateWindowTexture(KIV_VideoDevice* device, KIV_Window* window, uint32_t* format, void** pixels, int* pitch);

// Another thread may resize the window at any moment: only the texture knows how many pixels there are.
int KIV_UpdateWindowTexture(KIV_VideoDevice* device, KIV_Window* window, const KIV_Rect* rects, int count);

// Also gets windows that have no texture.
void KIV_DestroyWindowTexture(KIV_VideoDevice* device, KIV_Window* window);

namespace kiv::render {

// Called as a window is destroyed: its framebuffer is gone, but it is still valid and has its named data.
void forgetWindow(KIV_Window* window);

}  // namespace kiv::render
