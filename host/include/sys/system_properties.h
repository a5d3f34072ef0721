/* Android's system properties. The host knows "ro.build.version.sdk": KIV_HOST_SDK, or 34. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define PROP_VALUE_MAX 92

int __system_property_get(const char* name, char* value);

#ifdef __cplusplus
}
#endif
