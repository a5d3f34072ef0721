// The records of the Android video driver, and what its files offer one another.
#pragma once

#include <EGL/egl.h>

#include <atomic>

#include "events/video_records.h"

struct ANativeWindow;

namespace kiv::android {

enum class RunState {
  kRunning,
  kPausing,   // The application has yet to take the event that announces the pause.
  kStopping,  // It has; the context and the audio are yet to be given up.
  kPaused,
};

}  // namespace kiv::android

struct Android_VideoData {
  KIV_Rect text_input_rect = {};
  kiv::android::RunState state = kiv::android::RunState::kRunning;
  bool pause_audio = true;  // Asked by the non-blocking pump only.
};

// Changed under Android_ActivityMutex. The atomic fields are also read without it, by calls that an event watcher may
// make: Java's main thread waits for the watchers while it holds that lock.
struct Android_WindowData {
  std::atomic<EGLSurface> egl_surface = nullptr;
  KIV_GLContext saved_context = nullptr;
  bool context_released = false;  // From the pump's backup until its restore.
  std::atomic<ANativeWindow*> native_window = nullptr;
};

struct Android_ScreenInfo {
  int surface_width = 0;
  int surface_height = 0;
  int device_width = 0;
  int device_height = 0;
  int refresh_rate = 0;
  uint32_t format = KIV_PIXELFORMAT_RGB565;
};

// The driver's only window, or null. The application's thread changes it under Android_ActivityMutex.
extern constinit KIV_Window* Android_Window;

// Guarded by Android_ActivityMutex.
extern constinit Android_ScreenInfo Android_Screen;

// Adds the one display. Returns 0 or -1.
int Android_InitDisplay();
int Android_GetDisplayDPI(KIV_VideoDevice* device, KIV_VideoDisplay* display, float* diagonal, float* horizontal,
                          float* vertical);

void Android_PumpEventsBlocking(KIV_VideoDevice* device);
void Android_PumpEventsNonBlocking(KIV_VideoDevice* device);

void Android_InitTouch();
void Android_InitMouse();
void Android_QuitMouse();

// Shows the screen keyboard again if the application had asked for it.
void Android_RestoreScreenKeyboard(KIV_VideoDevice* device);

namespace kiv::android {

inline Android_VideoData& dataOf(KIV_VideoDevice* device) {
  return *static_cast<Android_VideoData*>(device->driver_data);
}

// Null for a window whose creation has failed.
inline Android_WindowData* dataOf(KIV_Window* window) { return static_cast<Android_WindowData*>(window->driver_data); }

// Each fills one family of a device's operations.
void useWindowOperations(KIV_VideoDevice& device);
void useGlesOperations(KIV_VideoDevice& device);
void useVulkanOperations(KIV_VideoDevice& device);
void useScreenKeyboardOperations(KIV_VideoDevice& device);

void forgetMouseButtons();

}  // namespace kiv::android
