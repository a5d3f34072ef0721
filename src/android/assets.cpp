// Asset streams, and the locale, which the asset manager knows.
#include "android/assets.h"

#include <android/asset_manager_jni.h>
#include <android/configuration.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "android/glue.h"
#include "android/jni/environment.h"
#include "base/android_calls.h"
#include "base/support/lock.h"
#include "base/support/owned.h"

namespace {

// Guards the two pointers below. It is recursive because Android_JNI_GetLocale() holds it while
// calling Android_JNI_DestroyAssetManager(), which takes it again.
constinit kiv::RecursiveMutex manager_lock;
constinit AAssetManager* mAssetManager = nullptr;
constinit jobject java_manager = nullptr;  // Keeps the native one alive.

// Call with manager_lock held and no manager set, since success overwrites both pointers. The
// local reference does not outlast the frame, so a global one is kept. The pointers are set
// together or not at all; on failure the global reference is given back.
bool Android_JNI_CreateAssetManager() {
  kiv::jni::Frame frame;
  using AssetManager = kiv::jni::Object<"android/content/res/AssetManager">;
  jobject assets = frame.call<AssetManager>(kiv::android::activity.getContext(frame), "getAssets");
  jobject kept = assets ? frame.env()->NewGlobalRef(assets) : nullptr;
  mAssetManager = kept ? AAssetManager_fromJava(frame.env(), kept) : nullptr;
  if (mAssetManager) {
    java_manager = kept;
    return true;
  }
  frame.check();
  if (kept) frame.env()->DeleteGlobalRef(kept);
  kiv::fail("Couldn't create asset manager");
  return false;
}

int Android_JNI_GetLocale(char* buffer, size_t size) {
  if (!kiv::jni::hasVm()) return -1;
  const kiv::ScopedLock lock(manager_lock);
  Android_JNI_DestroyAssetManager();  // The activity may have been given a new one with the new locale.
  if (!Android_JNI_CreateAssetManager()) return -1;
  const kiv::Handle<AConfiguration, AConfiguration_delete> configuration(AConfiguration_new());
  if (!configuration) return kiv::outOfMemory();

  // The getters fill in two characters without a terminator, or zeros where nothing is set, so the
  // format below limits each to two: "en" and "US" give "en_US", and a missing country gives
  // "en_".
  char language[2] = {};
  char country[2] = {};
  AConfiguration_fromAssetManager(configuration.get(), mAssetManager);
  AConfiguration_getLanguage(configuration.get(), language);
  AConfiguration_getCountry(configuration.get(), country);
  std::snprintf(buffer, size, "%.2s_%.2s", language, country);
  return 0;
}

AAsset* assetOf(KIV_RWops* stream) { return static_cast<AAsset*>(stream->fields.asset); }

}  // namespace

// Does nothing without a manager, so it may be called repeatedly. mAssetManager alone tells
// whether java_manager is valid, and the next open or locale query makes a new pair.
void Android_JNI_DestroyAssetManager() {
  const kiv::ScopedLock lock(manager_lock);
  if (!mAssetManager) return;
  if (JNIEnv* env = Android_JNI_GetEnv()) env->DeleteGlobalRef(java_manager);
  mAssetManager = nullptr;
}

int Android_PreferredLocales(char* buffer, size_t size) { return Android_JNI_GetLocale(buffer, size); }

int Android_JNI_FileOpen(KIV_RWops* stream, const char* path) {
  // Cleared before anything can fail, so a failed open leaves null here and not a stale pointer.
  stream->fields.asset = nullptr;
  const kiv::ScopedLock lock(manager_lock);
  if (!mAssetManager && !Android_JNI_CreateAssetManager()) return -1;
  stream->fields.asset = AAssetManager_open(mAssetManager, path, AASSET_MODE_UNKNOWN);
  if (!stream->fields.asset) return kiv::fail("Couldn't open asset '%s'", path);
  return 0;
}

int64_t Android_JNI_FileSize(KIV_RWops* stream) { return AAsset_getLength64(assetOf(stream)); }

int64_t Android_JNI_FileSeek(KIV_RWops* stream, int64_t offset, int whence) {
  return AAsset_seek64(assetOf(stream), offset, whence);
}

size_t Android_JNI_FileRead(KIV_RWops* stream, void* destination, size_t size, size_t count) {
  // Also keeps the divisions below from dividing by zero.
  if (size == 0) return 0;
  // The platform reports the bytes that it has read as an int.
  const int bytes = AAsset_read(assetOf(stream), destination, size * std::min<size_t>(count, INT_MAX / size));
  // Counts whole items only: 10 bytes read with a size of 4 give 2. The end of the asset and a
  // read error both give 0.
  return bytes > 0 ? bytes / size : 0;
}

size_t Android_JNI_FileWrite(KIV_RWops*, const void*, size_t, size_t) {
  kiv::fail("Cannot write to Android package filesystem");
  return 0;
}

// The asset is reached through the stream, so it is closed first. The stream must not be used
// afterwards.
int Android_JNI_FileClose(KIV_RWops* stream) {
  AAsset_close(assetOf(stream));
  KIV_FreeRW(stream);
  return 0;
}
