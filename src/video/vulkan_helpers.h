// What drivers with Vulkan operations have in common.
#pragma once

#include <vulkan/vulkan_core.h>

#include <cstdint>

const char* KIV_Vulkan_ResultName(VkResult result);

// The loader's instance extensions, to be freed with KIV_free, or null with the error text set.
VkExtensionProperties* KIV_Vulkan_EnumerateInstanceExtensions(PFN_vkEnumerateInstanceExtensionProperties enumerate,
                                                              uint32_t* count);

// Answers KIV_Vulkan_GetInstanceExtensions with the `list_size` names of `list`.
bool KIV_Vulkan_CopyExtensionNames(unsigned* count, const char** names, unsigned list_size, const char* const* list);
