/*
 * Helps drivers with three parts of their Vulkan support: naming result codes, listing the
 * loader's instance extensions and answering an application's query for extension names. The
 * listing uses the names in its error texts. Outputs are written only on success.
 */
#include "video/vulkan_helpers.h"

#include <algorithm>
#include <iterator>

#include "base/support/failure.h"
#include "base/support/owned.h"

namespace {

struct NamedResult {
  VkResult result;
  const char* name;
};

// Each constant is written once and serves as both value and text, so the two cannot drift apart.
#define KIV_NAMED(result) \
  { result, #result }
// The search is linear, so the order is free; a code left out still gets a general name.
constexpr NamedResult kResultNames[] = {
    KIV_NAMED(VK_SUCCESS),
    KIV_NAMED(VK_NOT_READY),
    KIV_NAMED(VK_TIMEOUT),
    KIV_NAMED(VK_EVENT_SET),
    KIV_NAMED(VK_EVENT_RESET),
    KIV_NAMED(VK_INCOMPLETE),
    KIV_NAMED(VK_ERROR_OUT_OF_HOST_MEMORY),
    KIV_NAMED(VK_ERROR_OUT_OF_DEVICE_MEMORY),
    KIV_NAMED(VK_ERROR_INITIALIZATION_FAILED),
    KIV_NAMED(VK_ERROR_DEVICE_LOST),
    KIV_NAMED(VK_ERROR_MEMORY_MAP_FAILED),
    KIV_NAMED(VK_ERROR_LAYER_NOT_PRESENT),
    KIV_NAMED(VK_ERROR_EXTENSION_NOT_PRESENT),
    KIV_NAMED(VK_ERROR_FEATURE_NOT_PRESENT),
    KIV_NAMED(VK_ERROR_INCOMPATIBLE_DRIVER),
    KIV_NAMED(VK_ERROR_TOO_MANY_OBJECTS),
    KIV_NAMED(VK_ERROR_FORMAT_NOT_SUPPORTED),
    KIV_NAMED(VK_ERROR_FRAGMENTED_POOL),
    KIV_NAMED(VK_ERROR_UNKNOWN),
    KIV_NAMED(VK_ERROR_OUT_OF_POOL_MEMORY),
    KIV_NAMED(VK_ERROR_INVALID_EXTERNAL_HANDLE),
    KIV_NAMED(VK_ERROR_FRAGMENTATION),
    KIV_NAMED(VK_ERROR_INVALID_OPAQUE_CAPTURE_ADDRESS),
    KIV_NAMED(VK_PIPELINE_COMPILE_REQUIRED),
    KIV_NAMED(VK_ERROR_SURFACE_LOST_KHR),
    KIV_NAMED(VK_ERROR_NATIVE_WINDOW_IN_USE_KHR),
    KIV_NAMED(VK_SUBOPTIMAL_KHR),
    KIV_NAMED(VK_ERROR_OUT_OF_DATE_KHR),
    KIV_NAMED(VK_ERROR_INCOMPATIBLE_DISPLAY_KHR),
    KIV_NAMED(VK_ERROR_VALIDATION_FAILED_EXT),
    KIV_NAMED(VK_ERROR_INVALID_SHADER_NV),
    KIV_NAMED(VK_ERROR_INVALID_DRM_FORMAT_MODIFIER_PLANE_LAYOUT_EXT),
    KIV_NAMED(VK_ERROR_NOT_PERMITTED_KHR),
    KIV_NAMED(VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT),
    KIV_NAMED(VK_THREAD_IDLE_KHR),
    KIV_NAMED(VK_THREAD_DONE_KHR),
    KIV_NAMED(VK_OPERATION_DEFERRED_KHR),
    KIV_NAMED(VK_OPERATION_NOT_DEFERRED_KHR),
};
#undef KIV_NAMED

// The advice is put directly in front of the message, so it has to end with a space. A typical
// ending is "returned VK_ERROR_INITIALIZATION_FAILED(-3)".
kiv::Failure enumerationFailed(VkResult result, const char* advice = "") {
  return kiv::fail("%sGetting Vulkan extensions failed: vkEnumerateInstanceExtensionProperties returned %s(%d)", advice,
                   KIV_Vulkan_ResultName(result), static_cast<int>(result));
}

}  // namespace

const char* KIV_Vulkan_ResultName(VkResult result) {
  const NamedResult* found = std::ranges::find(kResultNames, result, &NamedResult::result);
  if (found != std::end(kResultNames)) return found->name;
  // Vulkan's error codes are negative and its other codes are not, so an unlisted code can still
  // be told apart by its sign.
  return result < 0 ? "VK_ERROR_<Unknown>" : "VK_<Unknown>";
}

VkExtensionProperties* KIV_Vulkan_EnumerateInstanceExtensions(PFN_vkEnumerateInstanceExtensionProperties enumerate,
                                                              uint32_t* count) {
  uint32_t found = 0;
  // Without an array this call only reports how many extensions there are.
  VkResult result = enumerate(nullptr, &found, nullptr);
  if (result == VK_ERROR_INCOMPATIBLE_DRIVER) {
    return enumerationFailed(result, "You probably don't have a working Vulkan driver installed. ");
  }
  if (result != VK_SUCCESS) return enumerationFailed(result);

  // Room for at least one keeps the pointer non-null when there are no extensions, since null
  // means failure to the caller.
  auto extensions = kiv::allocateZeroed<VkExtensionProperties>(std::max(found, 1u));
  if (!extensions) return kiv::outOfMemory();
  // Here `found` goes in as the capacity and comes back as the number written. If the list grew in
  // between, the result is VK_INCOMPLETE, which counts as a failure below, and the array is freed.
  result = enumerate(nullptr, &found, extensions.get());
  if (result != VK_SUCCESS) return enumerationFailed(result);
  *count = found;
  return extensions.release();
}

// With null names this only reports the count. For a list of 2, a count of 1 is refused and stays
// 1, while a count of 4 gets 2 names and becomes 2.
bool KIV_Vulkan_CopyExtensionNames(unsigned* count, const char** names, unsigned list_size, const char* const* list) {
  if (names) {
    if (*count < list_size) {
      kiv::fail("Output array for KIV_Vulkan_GetInstanceExtensions needs to be at least %u big", list_size);
      return false;
    }
    // Only the pointers are copied, so the strings of `list` must outlive the caller's use of
    // them.
    std::copy_n(list, list_size, names);
  }
  *count = list_size;
  return true;
}
