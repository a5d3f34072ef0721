/**
 * @file
 * Vulkan: the loader and window surfaces. This header does not need Vulkan's own.
 *
 * These functions need video to be running. Call them from the application's thread.
 */
#ifndef KIV_VULKAN_H
#define KIV_VULKAN_H

#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** A `VkInstance`. */
typedef void* KIV_VulkanInstance;

/** The 64 bits of a `VkSurfaceKHR`. */
typedef uint64_t KIV_VulkanSurface;

/**
 * Loads the Vulkan loader at `path`, or the default one for NULL, or counts one more user of what is loaded; a
 * different path is then refused. Vulkan windows do this for themselves. Returns 0, or a negative value on failure.
 */
KIV_API int KIV_Vulkan_LoadLibrary(const char* path);

/** Undoes one KIV_Vulkan_LoadLibrary(); the last user unloads the loader. */
KIV_API void KIV_Vulkan_UnloadLibrary(void);

/** Returns the loader's `vkGetInstanceProcAddr`, or NULL when no loader is loaded. */
KIV_API void* KIV_Vulkan_GetVkGetInstanceProcAddr(void);

/**
 * Lists the instance extensions that KIV_Vulkan_CreateSurface() needs. `window` is a Vulkan window or NULL. `*count`
 * gives the room in `names` and receives the number of extensions; with NULL `names` only that is stored. The names
 * are constants. Returns false on failure.
 */
KIV_API KIV_Bool KIV_Vulkan_GetInstanceExtensions(KIV_Window* window, unsigned* count, const char** names);

/** Creates a surface for a Vulkan window, which the caller destroys through Vulkan. Returns false on failure. */
KIV_API KIV_Bool KIV_Vulkan_CreateSurface(KIV_Window* window, KIV_VulkanInstance instance, KIV_VulkanSurface* surface);

/** Stores the size in pixels of what Vulkan draws to in a window. Each pointer may be NULL. */
KIV_API void KIV_Vulkan_GetDrawableSize(KIV_Window* window, int* w, int* h);

KIV_END_DECLS

#endif
