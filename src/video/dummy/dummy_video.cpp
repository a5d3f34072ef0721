/*
 * Builds a video device that needs no screen: it adds one fixed display, pumps no events and keeps
 * window contents in memory, which each update passes to the frame sink. DUMMY_CreateDevice sets
 * the function pointers through which the rest is reached.
 */
#include "video/dummy/dummy_video.h"

#include "KIV_hints.h"
#include "base/support/text.h"
#include "video/device.h"
#include "video/display.h"
#include "video/memory_framebuffer.h"

using namespace kiv::video;

namespace {

constexpr KIV_DisplayMode kMode = {KIV_PIXELFORMAT_RGB888, 1024, 768, 60};

constinit FrameSink frames = {"dummy", "KIV_VIDEO_DUMMY_SAVE_FRAMES"};

int DUMMY_VideoInit(KIV_VideoDevice*) { return addSingleModeDisplay(kMode, kMode); }
void DUMMY_VideoQuit(KIV_VideoDevice*) {}
void DUMMY_PumpEvents(KIV_VideoDevice*) {}
void DUMMY_DeleteDevice(KIV_VideoDevice* device) { kiv::destroy(device); }

constexpr auto DUMMY_CreateWindowFramebuffer = createMemoryFramebuffer;
constexpr auto DUMMY_DestroyWindowFramebuffer = destroyMemoryFramebuffer;

// The rectangles are ignored; the sink gets the window as a whole.
int DUMMY_UpdateWindowFramebuffer(KIV_VideoDevice*, KIV_Window* window, const KIV_Rect*, int) {
  return frames.present(window);
}

}  // namespace

KIV_VideoDevice* DUMMY_CreateDevice() {
  // Case matters here, unlike in findDriver: "Dummy" finds the table entry but gets no device.
  if (kiv::viewOf(KIV_GetHint(kDriverHint)) != "dummy") return nullptr;
  auto device = kiv::make<KIV_VideoDevice>();
  if (!device) return kiv::outOfMemory();
  device->is_dummy = true;
  device->VideoInit = DUMMY_VideoInit;
  device->VideoQuit = DUMMY_VideoQuit;
  device->PumpEvents = DUMMY_PumpEvents;
  device->CreateWindowFramebuffer = DUMMY_CreateWindowFramebuffer;
  device->UpdateWindowFramebuffer = DUMMY_UpdateWindowFramebuffer;
  device->DestroyWindowFramebuffer = DUMMY_DestroyWindowFramebuffer;
  device->DeleteDevice = DUMMY_DeleteDevice;
  // The caller owns the device from here and gives it back through DeleteDevice.
  return device.release();
}
