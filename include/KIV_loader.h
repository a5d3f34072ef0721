/**
 * @file
 * Shared objects. Any thread may call these.
 */
#ifndef KIV_LOADER_H
#define KIV_LOADER_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Loads a shared object and binds its symbols. Returns its handle, or NULL with the error text set. */
KIV_API void* KIV_LoadObject(const char* file);

/** Returns the address of a symbol, tried also with a leading underscore, or NULL with the error text set. */
KIV_API void* KIV_LoadFunction(void* handle, const char* name);

/** Releases a handle. Ignores NULL. */
KIV_API void KIV_UnloadObject(void* handle);

KIV_END_DECLS

#endif
