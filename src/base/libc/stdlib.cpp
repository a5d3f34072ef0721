/*
 * Gives the C library's search, sort, environment and absolute-value calls their KIV_ names,
 * settling a few edge inputs before the library sees them.
 */
#include <cstdlib>
#include <cstring>

#include "KIV_stdlib.h"
#include "base/android_calls.h"

void* KIV_bsearch(const void* key, const void* base, size_t count, size_t size, KIV_CompareFunction compare) {
  return std::bsearch(key, base, count, size, compare);
}

void KIV_qsort(void* base, size_t count, size_t size, KIV_CompareFunction compare) {
  if (base) std::qsort(base, count, size, compare);
}

int KIV_setenv(const char* name, const char* value, int overwrite) {
  if (!name || *name == '\0' || std::strchr(name, '=') || !value) return -1;
  return setenv(name, value, overwrite);
}

const char* KIV_getenv(const char* name) {
  Android_JNI_GetManifestEnvironmentVariables();
  return name && *name != '\0' ? std::getenv(name) : nullptr;
}

// The negation runs on unsigned, where wrapping is defined: -2147483648 comes back unchanged
// instead of overflowing.
int KIV_abs(int x) { return x < 0 ? static_cast<int>(-static_cast<unsigned>(x)) : x; }
