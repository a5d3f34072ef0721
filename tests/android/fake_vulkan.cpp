// A Vulkan loader that knows Android surfaces. A surface's handle is the address of its window; instance 1 lacks the
// extension, and instance 2 finds the window in use.
#define VK_USE_PLATFORM_ANDROID_KHR
#include <vulkan/vulkan.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

VkResult enumerateExtensions(const char*, uint32_t* count, VkExtensionProperties* list) {
  constexpr VkExtensionProperties kExtensions[] = {{"VK_KHR_android_surface", 6}, {"VK_KHR_surface", 25}};
  *count = std::size(kExtensions);
  if (list) std::ranges::copy(kExtensions, list);
  return VK_SUCCESS;
}

VkResult createSurface(VkInstance instance, const VkAndroidSurfaceCreateInfoKHR* request, const VkAllocationCallbacks*,
                       VkSurfaceKHR* surface) {
  if (request->sType != VK_STRUCTURE_TYPE_ANDROID_SURFACE_CREATE_INFO_KHR) return VK_ERROR_INITIALIZATION_FAILED;
  if (reinterpret_cast<uintptr_t>(instance) == 2) return VK_ERROR_NATIVE_WINDOW_IN_USE_KHR;
  *surface = reinterpret_cast<VkSurfaceKHR>(request->window);
  return VK_SUCCESS;
}

}  // namespace

PFN_vkVoidFunction vkGetInstanceProcAddr(VkInstance instance, const char* function) {
  const std::string_view name = function;
  if (name == "vkEnumerateInstanceExtensionProperties") {
    return reinterpret_cast<PFN_vkVoidFunction>(enumerateExtensions);
  }
  if (name != "vkCreateAndroidSurfaceKHR" || reinterpret_cast<uintptr_t>(instance) == 1) return nullptr;
  return reinterpret_cast<PFN_vkVoidFunction>(createSurface);
}
