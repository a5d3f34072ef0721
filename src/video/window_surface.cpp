/*
 * Gives a window a surface that draws straight into its framebuffer, and passes the drawn parts on
 * for display. KIV_GetWindowSurface builds both and returns the same surface until `surface_valid`
 * is cleared, as a resize does; updates fail from then until it is called again. The first
 * framebuffer settles for the whole device which functions create, update and destroy them.
 */
#include "KIV_hints.h"
#include "KIV_pixels.h"
#include "base/support/text.h"
#include "video/render_calls.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// Filled by whichever function makes the framebuffer. The pixels are borrowed: the surface made
// from them points at this memory and does not copy it.
struct Framebuffer {
  uint32_t format = 0;
  void* pixels = nullptr;
  int pitch = 0;
};

void freeSurface(KIV_Window& window) {
  window.surface_valid = false;
  if (KIV_Surface* surface = std::exchange(window.surface, nullptr)) {
    // KIV_GetWindowSurface sets this flag to keep callers from freeing the window's surface, so it
    // must be cleared for KIV_FreeSurface to do its work.
    surface->flags &= ~KIV_SURFACE_DONTFREE;
    KIV_FreeSurface(surface);
  }
}

// The hint is read both as a switch and as text, since "software" is not a plain on or off value.
// An unset hint allows the texture, while "0" and "Software" rule it out.
bool mayUseTexture(const KIV_VideoDevice& device) {
  constexpr const char* kHint = "KIV_FRAMEBUFFER_ACCELERATION";
  return !device.is_dummy && KIV_GetHintBoolean(kHint, true) &&
         !kiv::equalsIgnoringCase(kiv::viewOf(KIV_GetHint(kHint)), "software");
}

// The first framebuffer after video start decides for all: a renderer's texture if that works, else the driver's own.
int createFramebuffer(KIV_VideoDevice& device, KIV_Window& window, Framebuffer& out) {
  if (!device.framebuffer_decided) {
    const KnownWindow known(window);
    const bool textured =
        mayUseTexture(device) && KIV_CreateWindowTexture(&device, &window, &out.format, &out.pixels, &out.pitch) == 0;
    // Making the texture's renderer posts events, whose watchers may have destroyed the window or stopped video.
    if (!known.validate()) return -1;
    // Set even when the texture failed, so later windows go straight to the driver's own
    // functions. It must follow the check above, because the device may be gone before that.
    device.framebuffer_decided = true;
    if (textured) {
      // The three slots change together, so a framebuffer is updated and destroyed by the same set
      // of functions that made it.
      device.CreateWindowFramebuffer = KIV_CreateWindowTexture;
      device.UpdateWindowFramebuffer = KIV_UpdateWindowTexture;
      device.DestroyWindowFramebuffer = KIV_DestroyWindowTexture;
      return 0;
    }
  }
  // The update slot is required as well, because KIV_UpdateWindowSurfaceRects calls it without a
  // test.
  if (!device.CreateWindowFramebuffer || !device.UpdateWindowFramebuffer) {
    return kiv::fail("Window framebuffer support not available");
  }
  return device.CreateWindowFramebuffer(&device, &window, &out.format, &out.pixels, &out.pitch);
}

KIV_Surface* wrap(const Framebuffer& framebuffer, Size size) {
  int depth = 0;
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  if (!KIV_PixelFormatEnumToMasks(framebuffer.format, &depth, &red, &green, &blue, &alpha)) return nullptr;
  return KIV_CreateRGBSurfaceFrom(framebuffer.pixels, size.w, size.h, depth, framebuffer.pitch, red, green, blue,
                                  alpha);
}

}  // namespace

void kiv::video::destroySurface(KIV_VideoDevice& device, KIV_Window& window) {
  // The surface goes first, as it points into the framebuffer's memory.
  freeSurface(window);
  if (device.framebuffer_decided) callDriver(&device, &KIV_VideoDevice::DestroyWindowFramebuffer, &window);
}

KIV_Surface* KIV_GetWindowSurface(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return nullptr;
  // Each pass measures the window, builds and measures again. If it was 800 by 600 before and 1024
  // by 768 after, the surface is marked invalid and another pass replaces it.
  while (!window->surface_valid) {
    freeSurface(*window);
    const Size size = pixelSizeOf(*device, *window);
    Framebuffer framebuffer;
    if (createFramebuffer(*device, *window, framebuffer) < 0) return nullptr;
    // A watcher that ran while the framebuffer was made may itself have called this function. The
    // surface it got is kept, since overwriting the pointer would lose it.
    if (!window->surface) window->surface = wrap(framebuffer, size);
    if (!window->surface) return nullptr;
    window->surface->flags |= KIV_SURFACE_DONTFREE;

    // The platform may have resized the window meanwhile, and the framebuffer then has another size than the surface.
    window->surface_valid = true;
    // Validity is set before this check and only ever cleared by it. Setting it afterwards could
    // wipe out the mark of a resize that arrived in between.
    if (pixelSizeOf(*device, *window) != size) window->surface_valid = false;
  }
  return window->surface;
}

int KIV_UpdateWindowSurface(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  const Size size = pixelSizeOf(*device, *window);
  const KIV_Rect whole = {0, 0, size.w, size.h};
  return KIV_UpdateWindowSurfaceRects(window, &whole, 1);
}

int KIV_UpdateWindowSurfaceRects(KIV_Window* window, const KIV_Rect* rects, int count) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  if (!window->surface_valid) {
    return kiv::fail("Window surface is invalid, please call KIV_GetWindowSurface() to get a new surface");
  }
  return device->UpdateWindowFramebuffer(device, window, rects, count);
}

// Also true for a surface that a resize has made invalid, so it does not promise that an update
// will work.
KIV_Bool KIV_HasWindowSurface(KIV_Window* window) { return validate(window) && window->surface; }

int KIV_DestroyWindowSurface(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  destroySurface(*device, *window);
  return 0;
}
