// The Vulkan loader, and Vulkan surfaces on the native window.
#define VK_USE_PLATFORM_ANDROID_KHR
#include <vulkan/vulkan.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <string_view>
#include <utility>

#include "KIV_loader.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "android/lifecycle.h"
#include "video/android/driver.h"
#include "video/vulkan_helpers.h"

namespace {

// The size of this array is the count that goes to the application, and checkExtensions looks for
// these same two names one by one, so an extension added here needs a check there too.
constexpr const char* kExtensions[] = {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_ANDROID_SURFACE_EXTENSION_NAME};

// The pointer is stored without its Vulkan type and is cast back here. A null instance serves only
// for global commands such as vkEnumerateInstanceExtensionProperties; vkCreateAndroidSurfaceKHR
// has to be looked up with the instance it will be called on.
PFN_vkVoidFunction findFunction(const KIV_VulkanLoader& loader, VkInstance instance, const char* name) {
  return reinterpret_cast<PFN_vkGetInstanceProcAddr>(loader.get_instance_proc_addr)(instance, name);
}

int checkExtensions(PFN_vkEnumerateInstanceExtensionProperties enumerate) {
  uint32_t count = 0;
  const kiv::Buffer<VkExtensionProperties> list(KIV_Vulkan_EnumerateInstanceExtensions(enumerate, &count));
  if (!list) return -1;
  const auto has = [&](std::string_view name) {
    // The name is a string_view, so this compares characters; with two plain char pointers it
    // would compare addresses.
    return std::any_of(list.get(), list.get() + count, [&](const auto& entry) { return entry.extensionName == name; });
  };
  if (!has(VK_KHR_SURFACE_EXTENSION_NAME)) {
    return kiv::fail("Installed Vulkan doesn't implement the VK_KHR_surface extension");
  }
  if (!has(VK_KHR_ANDROID_SURFACE_EXTENSION_NAME)) {
    return kiv::fail("Installed Vulkan doesn't implement the VK_KHR_android_surfaceextension");
  }
  return 0;
}

// The path comes from the argument, else from the environment variable, else it is libvulkan.so.
// The loader counts as loaded only once its handle is set, which is the last step.
int Android_Vulkan_LoadLibrary(KIV_VideoDevice* device, const char* path) {
  KIV_VulkanLoader& loader = device->vulkan;
  if (loader.handle) return kiv::fail("Vulkan already loaded");
  if (!path) path = KIV_getenv("KIV_VULKAN_LIBRARY");
  if (!path) path = "libvulkan.so";
  kiv::Handle<void, KIV_UnloadObject> library(KIV_LoadObject(path));
  if (!library) return -1;
  KIV_strlcpy(loader.path, path, sizeof loader.path);

  loader.get_instance_proc_addr = KIV_LoadFunction(library.get(), "vkGetInstanceProcAddr");
  if (!loader.get_instance_proc_addr) return -1;
  const PFN_vkVoidFunction enumerate = findFunction(loader, nullptr, "vkEnumerateInstanceExtensionProperties");
  if (!enumerate) return kiv::unsupported();
  loader.enumerate_instance_extension_properties = reinterpret_cast<void*>(enumerate);
  if (checkExtensions(reinterpret_cast<PFN_vkEnumerateInstanceExtensionProperties>(enumerate)) < 0) return -1;
  // Until here the local handle owns the library, so each early return above unloads it and leaves
  // loader.handle null. Function pointers already stored by a failed load mean nothing while the
  // handle is null.
  loader.handle = library.release();
  return 0;
}

void Android_Vulkan_UnloadLibrary(KIV_VideoDevice* device) {
  // The handle is cleared as it is taken, so that requireLoader refuses further calls and a later
  // load gets past its "already loaded" check.
  KIV_UnloadObject(std::exchange(device->vulkan.handle, nullptr));
}

// Callers put this before && so that the loader's pointers are not touched, and the error text is
// set, when no library is loaded.
bool requireLoader(const KIV_VideoDevice* device) {
  if (!device->vulkan.handle) kiv::fail("Vulkan is not loaded");
  return device->vulkan.handle != nullptr;
}

bool Android_Vulkan_GetInstanceExtensions(KIV_VideoDevice* device, KIV_Window*, unsigned* count, const char** names) {
  return requireLoader(device) && KIV_Vulkan_CopyExtensionNames(count, names, std::size(kExtensions), kExtensions);
}

int createSurface(const KIV_VulkanLoader& loader, KIV_Window* window, VkInstance instance, KIV_VulkanSurface& surface) {
  const auto create =
      reinterpret_cast<PFN_vkCreateAndroidSurfaceKHR>(findFunction(loader, instance, "vkCreateAndroidSurfaceKHR"));
  if (!create) return kiv::fail("VK_KHR_android_surface extension is not enabled in the Vulkan instance.");

  // The UI thread replaces and releases the native window under this mutex. It is held until the
  // surface is made, or the window could be released between the null check and the call.
  const kiv::ScopedLock lock(Android_ActivityMutex);
  const Android_WindowData* data = kiv::android::dataOf(window);
  if (!data || !data->native_window) return kiv::fail("Missing native window");
  const VkAndroidSurfaceCreateInfoKHR request = {.sType = VK_STRUCTURE_TYPE_ANDROID_SURFACE_CREATE_INFO_KHR,
                                                 .window = data->native_window};
  VkSurfaceKHR made{};
  const VkResult result = create(instance, &request, nullptr, &made);
  if (result != VK_SUCCESS) return kiv::fail("vkCreateAndroidSurfaceKHR failed: %s", KIV_Vulkan_ResultName(result));
  // The caller's surface is written only on success. A VkSurfaceKHR is a pointer on 64-bit targets
  // and a 64-bit integer on others, and bit_cast takes either as long as the sizes match.
  surface = std::bit_cast<KIV_VulkanSurface>(made);
  return 0;
}

bool Android_Vulkan_CreateSurface(KIV_VideoDevice* device, KIV_Window* window, KIV_VulkanInstance instance,
                                  KIV_VulkanSurface* surface) {
  return requireLoader(device) &&
         createSurface(device->vulkan, window, static_cast<VkInstance>(instance), *surface) == 0;
}

}  // namespace

void kiv::android::useVulkanOperations(KIV_VideoDevice& device) {
  device.Vulkan_LoadLibrary = Android_Vulkan_LoadLibrary;
  device.Vulkan_UnloadLibrary = Android_Vulkan_UnloadLibrary;
  device.Vulkan_GetInstanceExtensions = Android_Vulkan_GetInstanceExtensions;
  device.Vulkan_CreateSurface = Android_Vulkan_CreateSurface;
}
