/*
 * Keeps an RGB888 surface for a window under a named key in the window's data, so that the window
 * itself is the only place that remembers it. Creation replaces an earlier surface and hands its
 * pixels to the caller. Presenting looks the surface up again and writes it to a file only when
 * asked to.
 */
#include "video/memory_framebuffer.h"

#include "KIV_bmp.h"
#include "KIV_rwops.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "video/window.h"

namespace kiv::video {
namespace {

constexpr const char* kSurfaceKey = "_KIV_DummySurface";

KIV_Surface* surfaceOf(KIV_Window* window) { return static_cast<KIV_Surface*>(KIV_GetWindowData(window, kSurfaceKey)); }

}  // namespace

int createMemoryFramebuffer(KIV_VideoDevice* device, KIV_Window* window, uint32_t* format, void** pixels, int* pitch) {
  // Storing a new surface under the same key would lose the only pointer to an earlier one, so
  // that is freed first.
  destroyMemoryFramebuffer(device, window);
  const Size size = pixelSizeOf(*device, *window);
  KIV_Surface* surface = KIV_CreateRGBSurfaceWithFormat(0, size.w, size.h, 0, KIV_PIXELFORMAT_RGB888);
  if (!surface) return -1;
  KIV_SetWindowData(window, kSurfaceKey, surface);
  // Reading the key back shows whether the window took the surface; if not, nothing else would
  // free it.
  if (!surfaceOf(window)) {
    KIV_FreeSurface(surface);
    return outOfMemory();
  }
  *format = KIV_PIXELFORMAT_RGB888;
  *pixels = surface->pixels;
  *pitch = surface->pitch;
  return 0;
}

void destroyMemoryFramebuffer(KIV_VideoDevice*, KIV_Window* window) {
  KIV_FreeSurface(static_cast<KIV_Surface*>(KIV_SetWindowData(window, kSurfaceKey, nullptr)));
}

int FrameSink::present(KIV_Window* window) {
  KIV_Surface* surface = surfaceOf(window);
  if (!surface) return fail("Couldn't find %s surface for window", driver_name);
  if (!KIV_getenv(save_variable)) return 0;

  char name[128];
  // The first frame of window 3 becomes KIV_window3-00000001.bmp; the count belongs to the sink,
  // so windows that share it also share the numbering.
  KIV_snprintf(name, sizeof name, "KIV_window%u-%8.8d.bmp", window->id, ++frames_saved);
  // The files are a debugging aid: one that cannot be written does not fail the frame.
  if (KIV_RWops* file = KIV_RWFromFile(name, "wb")) KIV_SaveBMP_RW(surface, file, KIV_TRUE);
  return 0;
}

}  // namespace kiv::video
