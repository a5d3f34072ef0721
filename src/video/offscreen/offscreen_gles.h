// GL for the offscreen driver, on a display that is opened on an EGL device.
#pragma once

#include "video/egl.h"

struct OFFSCREEN_WindowData {
  KIV_Window* window = nullptr;
  EGLSurface egl_surface = nullptr;  // Only OpenGL windows have one. It keeps its size when the window is resized.
};

// The pbuffer for an OpenGL window, or null with the error text set.
EGLSurface OFFSCREEN_GLES_CreateSurface(KIV_VideoDevice* device, const KIV_Window* window);

int OFFSCREEN_GLES_LoadLibrary(KIV_VideoDevice* device, const char* path);
KIV_GLContext OFFSCREEN_GLES_CreateContext(KIV_VideoDevice* device, KIV_Window* window);

// Without a window this releases, whatever the context.
int OFFSCREEN_GLES_MakeCurrent(KIV_VideoDevice* device, KIV_Window* window, KIV_GLContext context);

int OFFSCREEN_GLES_SwapWindow(KIV_VideoDevice* device, KIV_Window* window);
