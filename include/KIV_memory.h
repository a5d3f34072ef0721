/**
 * @file
 * The allocator behind everything that the library allocates. Any thread may allocate and free.
 * Running out of memory gives NULL and sets no error text.
 *
 * The memory functions are the one kind of application code that the library may call with a lock of its own held:
 * they run wherever it allocates, on any thread. So they may call only this much of the library: read, set and clear
 * the error text (KIV_GetError(), KIV_SetError(), KIV_ClearError()), log (the log output then runs where they do, and
 * may call no more than they may), read hints (KIV_GetHint(), KIV_GetHintBoolean()) and remove timers
 * (KIV_RemoveTimer()).
 */
#ifndef KIV_MEMORY_H
#define KIV_MEMORY_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A replacement for malloc(). */
typedef void* (*KIV_malloc_func)(size_t size);
/** A replacement for calloc(). */
typedef void* (*KIV_calloc_func)(size_t count, size_t size);
/** A replacement for realloc(). */
typedef void* (*KIV_realloc_func)(void* block, size_t size);
/** A replacement for free(). */
typedef void (*KIV_free_func)(void* block);

/** Allocates `size` bytes, and at least one. */
KIV_API void* KIV_malloc(size_t size);

/** Allocates `count` zeroed objects of `size` bytes, and at least one byte. */
KIV_API void* KIV_calloc(size_t count, size_t size);

/** Resizes a block, or allocates one for NULL. On failure the old block stays valid. */
KIV_API void* KIV_realloc(void* block, size_t size);

/** Frees a block of the three functions above, or one that the library handed out. Ignores NULL. */
KIV_API void KIV_free(void* block);

/** Stores the functions in use through the pointers that are not NULL. */
KIV_API void KIV_GetMemoryFunctions(KIV_malloc_func* malloc_func, KIV_calloc_func* calloc_func,
                                    KIV_realloc_func* realloc_func, KIV_free_func* free_func);

/** The same for the functions that the library began with. */
KIV_API void KIV_GetOriginalMemoryFunctions(KIV_malloc_func* malloc_func, KIV_calloc_func* calloc_func,
                                            KIV_realloc_func* realloc_func, KIV_free_func* free_func);

/**
 * Replaces the allocator. Live blocks will be freed with the new functions, so do this first, before other threads run.
 * Returns 0, or -1 with the error text set when a function is NULL.
 */
KIV_API int KIV_SetMemoryFunctions(KIV_malloc_func malloc_func, KIV_calloc_func calloc_func,
                                   KIV_realloc_func realloc_func, KIV_free_func free_func);

/** Returns the number of live blocks. */
KIV_API int KIV_GetNumAllocations(void);

KIV_END_DECLS

#endif
