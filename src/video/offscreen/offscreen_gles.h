// GL for the offscreen driver, on a display that is opened on an EGL device.
#pragma once

#include "video/egl.h"
#include "video/window.h"

struct OFFSCREEN_WindowData {
  KIV_Window* window = nullptr;
  EGLSurface egl_surface = nullptr;  // Only OpenGL windows have one.
  EGLConfig egl_config = nullptr;    // That of egl_surface.
  kiv::video::Size surface_size;
};

// Gives the window a pbuffer of its size when it has none of that size; a pbuffer cannot be resized. The new one is
// bound where the old one was current. Returns 0, or -1 with the error text set and the old pbuffer kept.
int OFFSCREEN_GLES_FitSurface(KIV_VideoDevice* device, OFFSCREEN_WindowData& data);

int OFFSCREEN_GLES_LoadLibrary(KIV_VideoDevice* device, const char* path);
KIV_GLContext OFFSCREEN_GLES_CreateContext(KIV_VideoDevice* device, KIV_Window* window);

// Without a window this releases, whatever the context.
int OFFSCREEN_GLES_MakeCurrent(KIV_VideoDevice* device, KIV_Window* window, KIV_GLContext context);

int OFFSCREEN_GLES_SwapWindow(KIV_VideoDevice* device, KIV_Window* window);
