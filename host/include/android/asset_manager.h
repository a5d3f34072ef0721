/* The application's assets. On the host they are the files under one directory. */
#pragma once

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AAssetManager AAssetManager;
typedef struct AAsset AAsset;

enum { AASSET_MODE_UNKNOWN = 0 };

AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int mode);
int AAsset_read(AAsset* asset, void* buffer, size_t count);
off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence);
off64_t AAsset_getLength64(AAsset* asset);
void AAsset_close(AAsset* asset);

#ifdef __cplusplus
}
#endif
