/*
 * Checks the device, the window and the driver's Metal operations, then passes each call on to the
 * driver.
 */
#include "video/graphics_api.h"
#include "video/window.h"

using namespace kiv::video;

KIV_MetalView KIV_Metal_CreateView(KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return nullptr;
  if (!device->Metal_CreateView) return kiv::unsupported();
  // A window of another kind is converted on its first view: its old context and library counts go
  // before the flag changes. Later views skip this.
  if (!window->has(KIV_WINDOW_METAL)) {
    releaseContextOf(*device, *window);
    dropGraphicsLibraries(*window);
    window->setFlags(KIV_WINDOW_METAL, true);
  }
  return device->Metal_CreateView(device, window);
}

void KIV_Metal_DestroyView(KIV_MetalView view) {
  // A null view is ignored, without an error.
  if (view) callDriver(KIV_CurrentVideoDevice(), &KIV_VideoDevice::Metal_DestroyView, view);
}

void* KIV_Metal_GetLayer(KIV_MetalView view) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device || !device->Metal_GetLayer) return kiv::fail("Metal is not supported.");
  if (!view) return kiv::invalidParameter("view");
  return device->Metal_GetLayer(device, view);
}

void KIV_Metal_GetDrawableSize(KIV_Window* window, int* w, int* h) {
  reportPixelSize(window, &KIV_VideoDevice::Metal_GetDrawableSize, w, h);
}
