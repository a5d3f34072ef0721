/*
 * Keeps the GL and Vulkan libraries loaded while anyone holds a count on them, and checks graphics
 * flags against what the driver offers. Both APIs go through acquire and release: the first count
 * loads the library and the last one given back unloads it. Windows take and return counts
 * according to their flags, so each successful load needs exactly one unload. Metal has a flag but
 * no library to count.
 */
#include "video/graphics_api.h"

#include <bit>

#include "base/support/text.h"
#include "video/device.h"

namespace kiv::video {
namespace {

int acquire(KIV_VideoDevice& device, CountedLibrary& library, const char* path, const char* already_loaded,
            int (*load)(KIV_VideoDevice&, const char* path)) {
  // The count rises only after a successful load, so a failure leaves nothing to give back. Once
  // loaded, a null path accepts the library that is there, while a different path is refused.
  if (library.load_count == 0) {
    if (const int result = load(device, path); result != 0) return result;
  } else if (path && viewOf(path) != library.path) {
    return fail("%s", already_loaded);
  }
  ++library.load_count;
  return 0;
}

void release(KIV_VideoDevice& device, CountedLibrary& library, void (*KIV_VideoDevice::*unload)(KIV_VideoDevice*)) {
  // A count of 2 drops to 1 and the library stays; 1 drops to 0 and unloads it. At 0 nothing
  // happens, so a surplus call cannot push the count below zero.
  if (library.load_count > 0 && --library.load_count == 0) callDriver(&device, unload);
}

int loadGl(KIV_VideoDevice& device, const char* path) {
  if (!device.GL_LoadLibrary) return noDynamicSupport(device, "OpenGL");
  const int result = device.GL_LoadLibrary(&device, path);
  if (result != 0) {
    // Keeps the loader's error text from being replaced by one from the unloading.
    KeepError reason;
    callDriver(&device, &KIV_VideoDevice::GL_UnloadLibrary);  // The driver may have got halfway.
  }
  return result;
}

int loadVulkan(KIV_VideoDevice& device, const char* path) {
  if (!device.Vulkan_LoadLibrary) return noDynamicSupport(device, "Vulkan");
  return device.Vulkan_LoadLibrary(&device, path);
}

// Takes the presence of the driver's create hook as proof of support, and names the first
// requested API that lacks it.
const char* unsupportedApi(const KIV_VideoDevice& device, KIV_WindowFlags flags) {
  if ((flags & KIV_WINDOW_OPENGL) && !device.GL_CreateContext) return "OpenGL";
  if ((flags & KIV_WINDOW_VULKAN) && !device.Vulkan_CreateSurface) return "Vulkan";
  if ((flags & KIV_WINDOW_METAL) && !device.Metal_CreateView) return "Metal";
  return nullptr;
}

}  // namespace

int checkExclusiveFlags(KIV_WindowFlags flags, KIV_WindowFlags exclusive) {
  // OpenGL with Vulkan counts 2 and is refused; none or one passes.
  if (std::popcount(flags & exclusive) > 1) return fail("Conflicting window flags specified");
  return 0;
}

int checkGraphicsFlags(const KIV_VideoDevice& device, KIV_WindowFlags flags) {
  if (checkExclusiveFlags(flags, kGraphicsFlags) < 0) return -1;
  const char* api = unsupportedApi(device, flags);
  if (!api) return 0;
  return fail(
      "%s support is either not configured in KIV or not available in current KIV video driver (%s) or platform", api,
      device.name);
}

int loadGraphicsLibrary(KIV_WindowFlags flags) {
  // The driver's own result may be any number, so it is narrowed to 0 or -1. Flags without OpenGL
  // or Vulkan take no count and succeed.
  if (flags & KIV_WINDOW_OPENGL) return KIV_GL_LoadLibrary(nullptr) == 0 ? 0 : -1;
  if (flags & KIV_WINDOW_VULKAN) return KIV_Vulkan_LoadLibrary(nullptr) == 0 ? 0 : -1;
  return 0;
}

void unloadGraphicsLibraries(KIV_WindowFlags flags) {
  KeepError reason;
  if (flags & KIV_WINDOW_OPENGL) KIV_GL_UnloadLibrary();
  if (flags & KIV_WINDOW_VULKAN) KIV_Vulkan_UnloadLibrary();
}

void dropGraphicsLibraries(KIV_Window& window) {
  unloadGraphicsLibraries(window.flags);
  // Cleared along with the counts, so a second call finds no flag and gives nothing back twice.
  window.setFlags(KIV_WINDOW_OPENGL | KIV_WINDOW_VULKAN, false);
}

// The Failure it returns serves callers that return an int as well as those that return a pointer.
Failure noDynamicSupport(const KIV_VideoDevice& device, const char* api) {
  return fail("No dynamic %s support in current KIV video driver (%s)", api, device.name);
}

bool listsExtension(const char* list, std::string_view name) {
  for (auto rest = viewOf(list); !rest.empty() && !name.empty();) {
    // Compares whole words, so looking for "EGL_KHR_image" does not match an entry
    // "EGL_KHR_image_base", as a plain substring search would.
    if (takeUntil(rest, ' ') == name) return true;
  }
  return false;
}

}  // namespace kiv::video

using namespace kiv::video;

int KIV_GL_LoadLibrary(const char* path) {
  KIV_VideoDevice* device = requireDevice();
  return device ? acquire(*device, device->gl_library, path, "OpenGL library already loaded", loadGl) : -1;
}

void KIV_GL_UnloadLibrary() {
  if (auto* device = requireDevice()) release(*device, device->gl_library, &KIV_VideoDevice::GL_UnloadLibrary);
}

int KIV_Vulkan_LoadLibrary(const char* path) {
  KIV_VideoDevice* device = requireDevice();
  return device ? acquire(*device, device->vulkan, path, "Vulkan loader library already loaded", loadVulkan) : -1;
}

void KIV_Vulkan_UnloadLibrary() {
  if (auto* device = requireDevice()) release(*device, device->vulkan, &KIV_VideoDevice::Vulkan_UnloadLibrary);
}
