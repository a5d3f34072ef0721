/*
 * Guards the Vulkan operations of the video device: window, arguments and loader state are checked
 * here, and the driver does the rest. A failed check sets the error text and gives null or
 * KIV_FALSE.
 */
#include "video/graphics_api.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

KIV_VideoDevice* validateVulkanWindow(const KIV_Window* window) {
  // This must come before the flag test, which reads the window.
  KIV_VideoDevice* device = validate(window);
  if (device && !window->has(KIV_WINDOW_VULKAN)) return kiv::fail("The specified window isn't a Vulkan window");
  return device;
}

// Lets a call that sets the error text stand directly in a return of KIV_FALSE.
KIV_Bool refuse(kiv::Failure) { return KIV_FALSE; }

}  // namespace

void* KIV_Vulkan_GetVkGetInstanceProcAddr() {
  const KIV_VideoDevice* device = requireDevice();
  if (!device) return nullptr;
  // The stored entry point belongs to a loaded library, so it is handed out only while the count
  // is above zero.
  if (device->vulkan.load_count == 0) return kiv::fail("No Vulkan loader has been loaded");
  return device->vulkan.get_instance_proc_addr;
}

KIV_Bool KIV_Vulkan_GetInstanceExtensions(KIV_Window* window, unsigned* count, const char** names) {
  // The window is optional, but one that is given must be a Vulkan window.
  KIV_VideoDevice* device = window ? validateVulkanWindow(window) : requireDevice();
  if (!device) return KIV_FALSE;
  if (!count) return refuse(kiv::invalidParameter("count"));
  if (!device->Vulkan_GetInstanceExtensions) return refuse(noDynamicSupport(*device, "Vulkan"));
  return device->Vulkan_GetInstanceExtensions(device, window, count, names);
}

KIV_Bool KIV_Vulkan_CreateSurface(KIV_Window* window, KIV_VulkanInstance instance, KIV_VulkanSurface* surface) {
  KIV_VideoDevice* device = validateVulkanWindow(window);
  if (!device) return KIV_FALSE;
  if (!instance) return refuse(kiv::invalidParameter("instance"));
  if (!surface) return refuse(kiv::invalidParameter("surface"));
  return device->Vulkan_CreateSurface(device, window, instance, surface);
}

void KIV_Vulkan_GetDrawableSize(KIV_Window* window, int* w, int* h) {
  reportPixelSize(window, &KIV_VideoDevice::Vulkan_GetDrawableSize, w, h);
}
