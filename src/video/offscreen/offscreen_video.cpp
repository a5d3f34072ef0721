/*
 * Builds a video device that needs no screen: it reports a single display, keeps framebuffers in
 * memory and draws GL into pbuffers. The core reaches everything here through the table of
 * operations that OFFSCREEN_CreateDevice fills in. Each window's record hangs on driver_data from
 * its creation to its destruction, and a resize goes through that record to the pbuffer.
 */
#include "video/offscreen/offscreen_video.h"

#include "video/display.h"
#include "video/memory_framebuffer.h"
#include "video/offscreen/offscreen_gles.h"

using namespace kiv::video;

namespace {

constexpr KIV_DisplayMode kDesktopMode = {KIV_PIXELFORMAT_RGB888, 1024, 768, 0};

// Matches every request, so fullscreen windows get the size that they ask for.
constexpr KIV_DisplayMode kAnyMode = {};

// One sink serves all windows of this driver, so their saved frames are numbered in one sequence.
constinit FrameSink frames = {"offscreen", "KIV_VIDEO_OFFSCREEN_SAVE_FRAMES"};

int OFFSCREEN_VideoInit(KIV_VideoDevice*) { return addSingleModeDisplay(kDesktopMode, kAnyMode); }
void OFFSCREEN_VideoQuit(KIV_VideoDevice*) {}
void OFFSCREEN_PumpEvents(KIV_VideoDevice*) {}
// There is no hardware to switch, so any mode succeeds.
int OFFSCREEN_SetDisplayMode(KIV_VideoDevice*, KIV_VideoDisplay*, KIV_DisplayMode*) { return 0; }
void OFFSCREEN_DeleteDevice(KIV_VideoDevice* device) { kiv::destroy(device); }

int OFFSCREEN_CreateWindow(KIV_VideoDevice* device, KIV_Window* window) {
  auto data = kiv::make<OFFSCREEN_WindowData>(window);
  if (!data) return kiv::outOfMemory();
  // On failure the local owner frees the record and driver_data is not set, so a following
  // OFFSCREEN_DestroyWindow does not find a half-made record.
  if (window->has(KIV_WINDOW_OPENGL) && OFFSCREEN_GLES_FitSurface(device, *data) < 0) return -1;
  window->driver_data = data.release();
  return 0;
}

void OFFSCREEN_OnWindowResized(KIV_VideoDevice* device, KIV_Window* window) {
  auto* data = static_cast<OFFSCREEN_WindowData*>(window->driver_data);
  // Windows without a record or without a pbuffer have nothing to resize. The operation returns
  // nothing, so after a failed fit the window goes on with its old pbuffer.
  if (data && data->egl_surface) OFFSCREEN_GLES_FitSurface(device, *data);
}

void OFFSCREEN_DestroyWindow(KIV_VideoDevice* device, KIV_Window* window) {
  // The pointer is cleared first, so a second call finds null and does nothing. The owner frees
  // the record at the end of the scope, after the surface in it is destroyed.
  const kiv::Owned<OFFSCREEN_WindowData> data(
      static_cast<OFFSCREEN_WindowData*>(std::exchange(window->driver_data, nullptr)));
  if (data) KIV_EGL_DestroySurface(device, data->egl_surface);
}

// The shared functions already have the signatures of the device's slots, so they need no wrapper.
constexpr auto OFFSCREEN_CreateWindowFramebuffer = createMemoryFramebuffer;
constexpr auto OFFSCREEN_DestroyWindowFramebuffer = destroyMemoryFramebuffer;

int OFFSCREEN_UpdateWindowFramebuffer(KIV_VideoDevice*, KIV_Window* window, const KIV_Rect*, int) {
  return frames.present(window);
}

}  // namespace

KIV_VideoDevice* OFFSCREEN_CreateDevice() {
  auto device = kiv::make<KIV_VideoDevice>();
  if (!device) return kiv::outOfMemory();
  device->VideoInit = OFFSCREEN_VideoInit;
  device->VideoQuit = OFFSCREEN_VideoQuit;
  device->PumpEvents = OFFSCREEN_PumpEvents;
  device->SetDisplayMode = OFFSCREEN_SetDisplayMode;
  device->CreateWindow = OFFSCREEN_CreateWindow;
  device->DestroyWindow = OFFSCREEN_DestroyWindow;
  device->OnWindowResized = OFFSCREEN_OnWindowResized;
  device->CreateWindowFramebuffer = OFFSCREEN_CreateWindowFramebuffer;
  device->UpdateWindowFramebuffer = OFFSCREEN_UpdateWindowFramebuffer;
  device->DestroyWindowFramebuffer = OFFSCREEN_DestroyWindowFramebuffer;
  device->DeleteDevice = OFFSCREEN_DeleteDevice;

  // The shared EGL operations go in first, so that the four assignments below have the last word
  // on their slots.
  useEglOperations(*device);
  device->GL_LoadLibrary = OFFSCREEN_GLES_LoadLibrary;
  device->GL_CreateContext = OFFSCREEN_GLES_CreateContext;
  device->GL_MakeCurrent = OFFSCREEN_GLES_MakeCurrent;
  device->GL_SwapWindow = OFFSCREEN_GLES_SwapWindow;
  return device.release();
}
