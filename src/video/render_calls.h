// The framebuffer that shows a window surface through a texture of an accelerated renderer. The renderer defines these;
// they have the shape of the device's three framebuffer operations, which they replace.
#pragma once

#include <cstdint>

#include "KIV_window.h"

struct KIV_VideoDevice;

// A failure of the first call after video start makes the core fall back on the driver's own framebuffer.
int KIV_CreateWindowTexture(KIV_VideoDevice* device, KIV_Window* window, uint32_t* format, void** pixels, int* pitch);

int KIV_UpdateWindowTexture(KIV_VideoDevice* device, KIV_Window* window, const KIV_Rect* rects, int count);

// Also gets windows that have no texture.
void KIV_DestroyWindowTexture(KIV_VideoDevice* device, KIV_Window* window);
