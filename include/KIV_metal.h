/**
 * @file
 * Metal views, for portable code: none of the built-in video drivers can make one.
 *
 * Call these functions from the application's thread.
 */
#ifndef KIV_METAL_H
#define KIV_METAL_H

#include "KIV_types.h"
#include "KIV_window.h"

KIV_BEGIN_DECLS

/** A view that Metal draws to. */
typedef void* KIV_MetalView;

/**
 * Turns a window into a Metal one and creates a view in it. Returns NULL on failure or when the driver has no Metal.
 * Release it with KIV_Metal_DestroyView().
 */
KIV_API KIV_MetalView KIV_Metal_CreateView(KIV_Window* window);

/** Destroys a view. NULL is ignored. */
KIV_API void KIV_Metal_DestroyView(KIV_MetalView view);

/** Returns the layer that belongs to a view, or NULL on failure or when the driver has no Metal. */
KIV_API void* KIV_Metal_GetLayer(KIV_MetalView view);

/** Stores the size in pixels of what Metal draws to in a window. Each pointer may be NULL. */
KIV_API void KIV_Metal_GetDrawableSize(KIV_Window* window, int* w, int* h);

KIV_END_DECLS

#endif
