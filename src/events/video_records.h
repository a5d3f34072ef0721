// The window, display and video-device records, which events and video share.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "KIV_display.h"
#include "KIV_gl.h"
#include "KIV_messagebox.h"
#include "KIV_metal.h"
#include "KIV_shape.h"
#include "KIV_syswm.h"
#include "KIV_vulkan.h"
#include "KIV_window.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/string.h"
#include "base/support/vector.h"

struct KIV_EGLData;
struct KIV_VideoDevice;

namespace kiv::video {

// Held while the current device is replaced and while a window is linked or unlinked. A thread other than the
// application's holds it for as long as it uses the device or walks the window list. Post no event under it.
inline constinit RecursiveMutex lifetime_lock;

// Whether a coordinate is KIV_POS_UNDEFINED or KIV_POS_CENTERED, on any display.
constexpr int kPositionDisplayBits = 0xFFFF;
constexpr bool isUndefinedPosition(int value) { return (value & ~kPositionDisplayBits) == KIV_POS_UNDEFINED; }
constexpr bool isCenteredPosition(int value) { return (value & ~kPositionDisplayBits) == KIV_POS_CENTERED; }

// The red, green and blue ramps, back to back.
constexpr size_t kGammaRampSize = 256;
using GammaRamps = std::array<uint16_t, 3 * kGammaRampSize>;

struct WindowGamma {
  GammaRamps current;
  GammaRamps saved;  // What the screen had before; back in force while the window lacks the focus.
};

// A library that the driver loads for its first user and unloads after its last.
struct CountedLibrary {
  int load_count = 0;
  char path[256] = {};
};

}  // namespace kiv::video

struct KIV_WindowDataEntry {
  kiv::String name;
  void* data = nullptr;
};

// Made by the driver's CreateShaper with KIV_malloc and freed with the window; the driver's DestroyWindow releases
// driver_data.
struct KIV_WindowShaper {
  KIV_Window* window;
  uint32_t requested_x;  // Where the window goes when it gets its first shape.
  uint32_t requested_y;
  KIV_WindowShapeMode mode;
  bool has_shape;
  void* driver_data;
};

namespace kiv::video {

// A window's size as the threads that post input read it while the application's thread resizes the window: both
// halves of one size at once.
class SharedSize {
 public:
  void store(int w, int h) {
    packed_.store(uint64_t{static_cast<uint32_t>(w)} << 32 | static_cast<uint32_t>(h), std::memory_order_relaxed);
  }
  KIV_Point load() const {
    const uint64_t packed = packed_.load(std::memory_order_relaxed);
    return {static_cast<int32_t>(packed >> 32), static_cast<int32_t>(packed & UINT32_MAX)};
  }

 private:
  std::atomic<uint64_t> packed_ = 0;
};

}  // namespace kiv::video

struct KIV_Window {
  uint32_t id = 0;
  kiv::String title;  // Null until set.
  kiv::Handle<KIV_Surface, KIV_FreeSurface> icon;
  int x = 0;
  int y = 0;
  int w = 0;  // Set with setSize(); threads other than the application's read input_size.
  int h = 0;
  kiv::video::SharedSize input_size;
  int min_w = 0;  // A limit of 0 is no limit.
  int min_h = 0;
  int max_w = 0;
  int max_h = 0;
  std::atomic<KIV_WindowFlags> flags = 0;  // The platform's threads change the focus bits: update with |= and &=.
  KIV_WindowFlags last_fullscreen_flags = 0;
  int last_display_index = 0;
  KIV_Rect windowed = {};  // Where the window goes when it leaves fullscreen.
  KIV_DisplayMode fullscreen_mode = {};
  float opacity = 1.0f;
  float brightness = 1.0f;
  kiv::Owned<kiv::video::WindowGamma> gamma;
  KIV_Surface* surface = nullptr;
  std::atomic<bool> surface_valid = false;
  bool is_hiding = false;
  std::atomic<bool> is_destroying = false;
  bool is_dropping = false;
  KIV_Rect mouse_rect = {};
  KIV_WindowShaper* shaper = nullptr;
  KIV_HitTest hit_test = nullptr;
  void* hit_test_data = nullptr;
  kiv::Vector<KIV_WindowDataEntry> named_data;
  void* driver_data = nullptr;
  KIV_Window* prev = nullptr;
  KIV_Window* next = nullptr;

  void setSize(int width, int height) {
    w = width;
    h = height;
    input_size.store(width, height);
  }

  // Whether every one of the bits is set.
  bool has(KIV_WindowFlags bits) const { return (flags & bits) == bits; }

  void setFlags(KIV_WindowFlags bits, bool on) {
    if (on) {
      flags |= bits;
    } else {
      flags &= ~bits;
    }
  }
};

// At video stop the core gives KIV_free the driver data of the display, of its desktop mode and of each listed mode.
struct KIV_VideoDisplay {
  kiv::String name;
  kiv::Vector<KIV_DisplayMode> modes;  // Sorted by KIV_CompareDisplayModes.
  KIV_DisplayMode desktop_mode = {};
  KIV_DisplayMode current_mode = {};
  int orientation = 0;
  KIV_Window* fullscreen_window = nullptr;
  KIV_VideoDevice* device = nullptr;
  void* driver_data = nullptr;
};

// What the next GL surfaces and contexts are asked to be. A new record holds the defaults.
struct KIV_GLConfig {
  int red_size = 3;
  int green_size = 3;
  int blue_size = 2;
  int alpha_size = 0;
  int depth_size = 16;
  int buffer_size = 0;
  int stencil_size = 0;
  int double_buffer = 1;
  int accum_red_size = 0;
  int accum_green_size = 0;
  int accum_blue_size = 0;
  int accum_alpha_size = 0;
  int stereo = 0;
  int multisample_buffers = 0;
  int multisample_samples = 0;
  int float_buffers = 0;
  int accelerated_visual = -1;  // No preference.
  int major_version = 2;
  int minor_version = 0;
  int context_flags = 0;
  int profile_mask = KIV_GLPROFILE_ES;
  int share_with_current_context = 0;
  int release_behavior = 1;
  int reset_notification = 0;
  int framebuffer_srgb_capable = 0;
  int no_error = 0;
  int retained_backing = 1;
};

struct KIV_VulkanLoader : kiv::video::CountedLibrary {
  void* get_instance_proc_addr = nullptr;
  void* enumerate_instance_extension_properties = nullptr;
  void* handle = nullptr;
};

// A driver makes its device with kiv::make, fills the operations that it supports and destroys it in DeleteDevice.
// VideoInit, VideoQuit, PumpEvents and DeleteDevice are required. An int result is 0, or negative on failure.
struct KIV_VideoDevice {
  using Device = KIV_VideoDevice;

  const char* name;

  int (*VideoInit)(Device*);  // Must add a display.
  void (*VideoQuit)(Device*);
  void (*ResetTouch)(Device*);  // Runs under lifetime_lock, on any thread.
  void (*PrepareCreateWindow)(Device*);

  int (*GetDisplayBounds)(Device*, KIV_VideoDisplay*, KIV_Rect*);
  int (*GetDisplayUsableBounds)(Device*, KIV_VideoDisplay*, KIV_Rect*);
  int (*GetDisplayDPI)(Device*, KIV_VideoDisplay*, float* diagonal, float* horizontal, float* vertical);
  void (*GetDisplayModes)(Device*, KIV_VideoDisplay*);
  int (*SetDisplayMode)(Device*, KIV_VideoDisplay*, KIV_DisplayMode*);

  int (*CreateWindow)(Device*, KIV_Window*);
  int (*CreateWindowFrom)(Device*, KIV_Window*, const void* native);
  void (*SetWindowTitle)(Device*, KIV_Window*);
  void (*SetWindowIcon)(Device*, KIV_Window*, KIV_Surface*);
  void (*SetWindowPosition)(Device*, KIV_Window*);
  void (*SetWindowSize)(Device*, KIV_Window*);
  void (*SetWindowMinimumSize)(Device*, KIV_Window*);
  void (*SetWindowMaximumSize)(Device*, KIV_Window*);
  int (*GetWindowBordersSize)(Device*, KIV_Window*, int* top, int* left, int* bottom, int* right);
  void (*GetWindowSizeInPixels)(Device*, KIV_Window*, int* w, int* h);
  int (*SetWindowOpacity)(Device*, KIV_Window*, float);
  int (*SetWindowModalFor)(Device*, KIV_Window*, KIV_Window* parent);
  int (*SetWindowInputFocus)(Device*, KIV_Window*);
  void (*ShowWindow)(Device*, KIV_Window*);
  void (*HideWindow)(Device*, KIV_Window*);
  void (*RaiseWindow)(Device*, KIV_Window*);
  void (*MaximizeWindow)(Device*, KIV_Window*);
  void (*MinimizeWindow)(Device*, KIV_Window*);
  void (*RestoreWindow)(Device*, KIV_Window*);
  void (*SetWindowBordered)(Device*, KIV_Window*, bool);
  void (*SetWindowResizable)(Device*, KIV_Window*, bool);
  void (*SetWindowAlwaysOnTop)(Device*, KIV_Window*, bool);
  void (*SetWindowFullscreen)(Device*, KIV_Window*, KIV_VideoDisplay*, bool);
  int (*SetWindowGammaRamp)(Device*, KIV_Window*, const uint16_t* ramps);
  int (*GetWindowGammaRamp)(Device*, KIV_Window*, uint16_t* ramps);
  void* (*GetWindowICCProfile)(Device*, KIV_Window*, size_t*);
  int (*GetWindowDisplayIndex)(Device*, KIV_Window*);  // Negative leaves the answer to the core.
  void (*SetWindowMouseRect)(Device*, KIV_Window*);
  void (*SetWindowMouseGrab)(Device*, KIV_Window*, bool);
  void (*SetWindowKeyboardGrab)(Device*, KIV_Window*, bool);
  void (*DestroyWindow)(Device*, KIV_Window*);  // Also gets windows without driver data, whose creation failed.
  int (*CreateWindowFramebuffer)(Device*, KIV_Window*, uint32_t* format, void** pixels, int* pitch);
  int (*UpdateWindowFramebuffer)(Device*, KIV_Window*, const KIV_Rect*, int count);
  void (*DestroyWindowFramebuffer)(Device*, KIV_Window*);  // Also gets windows that have none.
  void (*OnWindowEnter)(Device*, KIV_Window*);
  void (*OnWindowResized)(Device*, KIV_Window*);  // When the core has given the window a new size, before it says so.
  int (*FlashWindow)(Device*, KIV_Window*, int operation);
  KIV_WindowShaper* (*CreateShaper)(KIV_Window*);
  int (*SetWindowShape)(KIV_WindowShaper*, KIV_Surface*, KIV_WindowShapeMode*);  // Comes with CreateShaper.
  bool (*GetWindowWMInfo)(Device*, KIV_Window*, KIV_SysWMinfo*);

  int (*GL_LoadLibrary)(Device*, const char* path);
  void* (*GL_GetProcAddress)(Device*, const char* name);
  void (*GL_UnloadLibrary)(Device*);
  KIV_GLContext (*GL_CreateContext)(Device*, KIV_Window*);  // Makes OpenGL windows possible.
  int (*GL_MakeCurrent)(Device*, KIV_Window*, KIV_GLContext);
  void (*GL_GetDrawableSize)(Device*, KIV_Window*, int* w, int* h);
  int (*GL_SetSwapInterval)(Device*, int);
  int (*GL_GetSwapInterval)(Device*);
  int (*GL_SwapWindow)(Device*, KIV_Window*);  // Comes with GL_CreateContext.
  void (*GL_DeleteContext)(Device*, KIV_GLContext);
  void (*GL_DefaultProfileConfig)(Device*, int* profile_mask, int* major, int* minor);

  int (*Vulkan_LoadLibrary)(Device*, const char* path);
  void (*Vulkan_UnloadLibrary)(Device*);
  bool (*Vulkan_GetInstanceExtensions)(Device*, KIV_Window*, unsigned* count, const char** names);
  // Makes Vulkan windows possible.
  bool (*Vulkan_CreateSurface)(Device*, KIV_Window*, KIV_VulkanInstance, KIV_VulkanSurface*);
  void (*Vulkan_GetDrawableSize)(Device*, KIV_Window*, int* w, int* h);

  KIV_MetalView (*Metal_CreateView)(Device*, KIV_Window*);  // Makes Metal windows possible.
  void (*Metal_DestroyView)(Device*, KIV_MetalView);
  void* (*Metal_GetLayer)(Device*, KIV_MetalView);
  void (*Metal_GetDrawableSize)(Device*, KIV_Window*, int* w, int* h);

  int (*WaitEventTimeout)(Device*, int timeout_ms);  // Positive when woken, 0 on time-out.
  void (*SendWakeupEvent)(Device*, KIV_Window*);
  void (*PumpEvents)(Device*);
  void (*SuspendScreenSaver)(Device*);  // Reads screen_saver_suspended.

  void (*StartTextInput)(Device*);
  void (*StopTextInput)(Device*);
  void (*SetTextInputRect)(Device*, const KIV_Rect*);
  void (*ClearComposition)(Device*);
  bool (*IsTextInputShown)(Device*);
  bool (*HasScreenKeyboardSupport)(Device*);
  void (*ShowScreenKeyboard)(Device*, KIV_Window*);
  void (*HideScreenKeyboard)(Device*, KIV_Window*);  // Like StopTextInput, runs under lifetime_lock.
  bool (*IsScreenKeyboardShown)(Device*, KIV_Window*);

  int (*SetClipboardText)(Device*, const char*);
  char* (*GetClipboardText)(Device*);
  bool (*HasClipboardText)(Device*);
  int (*SetPrimarySelectionText)(Device*, const char*);
  char* (*GetPrimarySelectionText)(Device*);
  bool (*HasPrimarySelectionText)(Device*);

  int (*ShowMessageBox)(Device*, const KIV_MessageBoxData*, int* button_id);
  int (*SetWindowHitTest)(KIV_Window*, bool enabled);
  void (*AcceptDragAndDrop)(KIV_Window*, bool accept);
  void (*DeleteDevice)(Device*);

  bool framebuffer_decided;
  bool is_dummy;
  bool screen_saver_suspended;
  kiv::Vector<KIV_VideoDisplay> displays;
  KIV_Window* windows;  // Newest first. Being in this list is what makes a window valid.
  std::atomic<KIV_Window*> grabbed_window;
  uint32_t next_window_id;
  kiv::String clipboard_text;  // These two serve a driver that keeps no such text itself.
  kiv::String primary_selection_text;

  KIV_GLConfig gl_config;
  kiv::video::CountedLibrary gl_library;
  std::atomic<KIV_Window*> current_gl_window;  // The last that any thread made current.
  uint64_t serial;                             // Tells this device from earlier ones in what threads remember.
  bool gl_allow_no_surface;
  KIV_VulkanLoader vulkan;

  void* driver_data;
  KIV_EGLData* egl_data;
};
