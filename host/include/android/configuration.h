/* The device's configuration, of which the host has the locale. */
#pragma once

#include <android/asset_manager.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AConfiguration AConfiguration;

AConfiguration* AConfiguration_new(void);
void AConfiguration_delete(AConfiguration* config);
void AConfiguration_fromAssetManager(AConfiguration* out, AAssetManager* manager);

/* Each writes two characters and no terminator; both are 0 when there is no code. */
void AConfiguration_getLanguage(AConfiguration* config, char* outLanguage);
void AConfiguration_getCountry(AConfiguration* config, char* outCountry);

#ifdef __cplusplus
}
#endif
