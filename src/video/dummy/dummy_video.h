// The "dummy" video driver: windows with a framebuffer in memory, and nothing else.
#pragma once

struct KIV_VideoDevice;

// Null unless the driver hint is exactly "dummy", so that nobody gets this driver by accident.
KIV_VideoDevice* DUMMY_CreateDevice();
