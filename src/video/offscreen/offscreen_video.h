// The "offscreen" video driver: windows with a framebuffer in memory, any display mode, and GL on EGL pbuffers.
#pragma once

struct KIV_VideoDevice;

KIV_VideoDevice* OFFSCREEN_CreateDevice();
