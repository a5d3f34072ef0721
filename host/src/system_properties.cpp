/*
 * Knows one property, the SDK level, which KIV_HOST_SDK overrides and which is otherwise 34.
 */
#include <sys/system_properties.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int __system_property_get(const char* name, char* value) {
  const char* answer = "";
  if (std::strcmp(name, "ro.build.version.sdk") == 0) {
    const char* level = std::getenv("KIV_HOST_SDK");
    answer = level ? level : "34";
  }
  // Cuts the value to the platform's buffer size, so the length returned is that of the cut text.
  std::snprintf(value, PROP_VALUE_MAX, "%s", answer);
  return static_cast<int>(std::strlen(value));
}
