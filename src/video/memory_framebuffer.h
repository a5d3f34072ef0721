// A window framebuffer in plain memory, for the drivers that have no screen.
#pragma once

#include <cstdint>

#include "events/video_records.h"

namespace kiv::video {

// One driver's way of presenting such a framebuffer.
struct FrameSink {
  const char* driver_name;
  const char* save_variable;  // While this environment variable is set, every frame is written to a BMP file.
  int frames_saved = 0;

  int present(KIV_Window* window);
};

// These fit the device's framebuffer operations as they are.
int createMemoryFramebuffer(KIV_VideoDevice* device, KIV_Window* window, uint32_t* format, void** pixels, int* pitch);
void destroyMemoryFramebuffer(KIV_VideoDevice* device, KIV_Window* window);

}  // namespace kiv::video
