/*
 * Opens libaaudio.so and fills one function pointer per entry of KIV_AAUDIO_FUNCTIONS, or empties
 * the whole struct again if one of them is missing.
 */
#include "audio/android/aaudio_library.h"

#include "KIV_loader.h"
#include "base/support/failure.h"

namespace kiv::audio {
namespace {

template <class Function>
bool lookUp(void* handle, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(KIV_LoadFunction(handle, name));
  if (!function) fail("Couldn't load AAUDIO function %s: %s", name, KIV_GetError());
  return function != nullptr;
}

}  // namespace

bool AAudioLibrary::load() {
  handle = KIV_LoadObject("libaaudio.so");
  bool complete = handle != nullptr;
// The && skips the remaining lookups after a failure, so the error text names the first missing
// function.
#define KIV_AAUDIO_LOOK_UP(name, ...) complete = complete && lookUp(handle, #name, name);
  KIV_AAUDIO_FUNCTIONS(KIV_AAUDIO_LOOK_UP)
#undef KIV_AAUDIO_LOOK_UP
  if (!complete) unload();
  return complete;
}

void AAudioLibrary::unload() {
  KIV_UnloadObject(handle);
  *this = {};
}

}  // namespace kiv::audio
