// Assets, the configuration that their manager carries, and the native half of android.content.res.AssetManager.
#include <android/asset_manager_jni.h>
#include <android/configuration.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <mutex>

#include "java_objects.h"

// Each code is two letters without a terminator; zeros mean that none was set.
struct AConfiguration {
  std::array<char, 2> language = {};
  std::array<char, 2> country = {};
};

struct AAssetManager {
  std::filesystem::path directory;
  std::mutex lock;
  AConfiguration configuration;
};

// Owns the descriptor until AAsset_close. The length is taken once, at opening, and position stays
// between 0 and length.
struct AAsset {
  int file;
  off64_t length;
  off64_t position = 0;
};

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager) {
  return kiv::host::nativeObjectOf<AAssetManager>(env, assetManager);
}

AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int) {
  const std::filesystem::path name = filename;
  // An absolute name would replace the directory when joined to it, and ".." could climb out.
  // Whole components are compared, so "a..b" passes and "a/../b" does not.
  if (name.is_absolute() || std::count(name.begin(), name.end(), "..") > 0) return nullptr;
  const std::filesystem::path path = manager->directory / name;
  struct stat status;
  // A directory must be refused here, since a read-only open of one would succeed.
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return file < 0 ? nullptr : new AAsset{file, status.st_size};
}

int AAsset_read(AAsset* asset, void* buffer, size_t count) {
  // With length 10, position 8 and count 4, this asks for 2 bytes; at the end it asks for 0, and
  // the result is 0. INT_MAX keeps the result within an int.
  const auto wanted = std::min<size_t>({count, static_cast<size_t>(asset->length - asset->position), INT_MAX});
  const ssize_t got = pread(asset->file, buffer, wanted, asset->position);
  if (got > 0) asset->position += got;
  return static_cast<int>(got);
}

// Unlike a file, an asset has no positions past its end.
off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence) {
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const off64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? asset->position : asset->length;
  // Compares without adding, so a huge offset cannot overflow. With length 10 and position 4,
  // SEEK_CUR takes -4 to 6. A refused seek leaves the position alone.
  if (offset < -origin || offset > asset->length - origin) return -1;
  return asset->position = origin + offset;
}

off64_t AAsset_getLength64(AAsset* asset) { return asset->length; }

void AAsset_close(AAsset* asset) {
  close(asset->file);
  delete asset;
}

AConfiguration* AConfiguration_new() { return new AConfiguration; }
void AConfiguration_delete(AConfiguration* config) { delete config; }

void AConfiguration_fromAssetManager(AConfiguration* out, AAssetManager* manager) {
  // Keeps the language and country of one hostSetLocale call together.
  const std::scoped_lock lock(manager->lock);
  *out = manager->configuration;
}

void AConfiguration_getLanguage(AConfiguration* config, char* outLanguage) {
  // Writes exactly two chars and no terminator, so the caller must not treat the result as a C
  // string.
  std::ranges::copy(config->language, outLanguage);
}

void AConfiguration_getCountry(AConfiguration* config, char* outCountry) {
  std::ranges::copy(config->country, outCountry);
}

extern "C" {

// The process has one asset manager, which is never freed.
jlong Java_android_content_res_AssetManager_create(JNIEnv* env, jclass, jstring directory) {
  // Initialised by the first call alone: later calls get the same manager, and their directory is
  // ignored.
  static auto* const manager = new AAssetManager{kiv::host::textOf(env, directory)};
  return reinterpret_cast<jlong>(manager);
}

void Java_android_content_res_AssetManager_hostSetLocale(JNIEnv* env, jobject self, jstring language, jstring country) {
  AConfiguration configuration;
  // Copies at most two chars. A shorter text leaves zeros, as the configuration starts out empty
  // rather than as a copy of the old one.
  kiv::host::textOf(env, language).copy(configuration.language.data(), configuration.language.size());
  kiv::host::textOf(env, country).copy(configuration.country.data(), configuration.country.size());
  AAssetManager* manager = AAssetManager_fromJava(env, self);
  const std::scoped_lock lock(manager->lock);
  manager->configuration = configuration;
}

}  // extern "C"
