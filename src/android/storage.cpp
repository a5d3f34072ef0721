// The application's directories.
#include <atomic>

#include "KIV_android.h"
#include "KIV_paths.h"
#include "android/glue.h"
#include "android/jni/environment.h"
#include "android/system_log.h"

namespace {

using kiv::android::requireContext;
using kiv::jni::Frame;
using File = kiv::jni::Object<"java/io/File">;

// A path that is asked for once and then lasts as long as the process.
class KeptPath {
 public:
  // A failed request leaves the path null, so null is returned and the next call asks Java again.
  // Once set, the pointer does not change, and callers may keep it.
  const char* get(jstring (*ask)(Frame&)) {
    if (!path_) {
      Frame frame;
      kiv::String answer = frame.utf8(ask(frame));
      char* none = nullptr;
      // Two threads may ask at the same time. The first to store its answer wins and gives up
      // ownership of it; the other's String frees its own copy, and both return the stored one.
      if (path_.compare_exchange_strong(none, answer.get())) static_cast<void>(answer.release());
    }
    return path_;
  }

 private:
  std::atomic<char*> path_ = nullptr;
};

constinit KeptPath internal_path;
constinit KeptPath external_path;

jstring askInternalPath(Frame& frame) {
  constexpr const char* kMissing = "Couldn't get internal directory";
  File directory = frame.require(frame.call<File>(requireContext(frame), "getFilesDir"), kMissing);
  return frame.require(frame.call<jstring>(directory, "getCanonicalPath"), kMissing);
}

jstring askExternalPath(Frame& frame) {
  constexpr const char* kMissing = "Couldn't get external directory";
  // The null type asks for the root of the application's external directory. Android returns null
  // while that storage is unavailable, which require turns into the error text.
  File directory = frame.require(frame.call<File>(requireContext(frame), "getExternalFilesDir", jstring()), kMissing);
  return frame.require(frame.call<jstring>(directory, "getAbsolutePath"), kMissing);
}

}  // namespace

// Without a VM there is nobody to ask, so the current directory stands in; the external path has
// no such substitute.
const char* KIV_AndroidGetInternalStoragePath() { return kiv::jni::hasVm() ? internal_path.get(askInternalPath) : "."; }

const char* KIV_AndroidGetExternalStoragePath() { return external_path.get(askExternalPath); }

int KIV_AndroidGetExternalStorageState() {
  Frame frame;
  const kiv::String state = frame.utf8(frame.callStatic<jstring>("android/os/Environment", "getExternalStorageState"));
  // 0 covers a failed request as well as the states not named below.
  if (!state) return 0;
  KIV_ANDROID_LOG(INFO, "external storage state: %s", state.get());
  if (state.view() == "mounted") return KIV_ANDROID_STORAGE_READABLE | KIV_ANDROID_STORAGE_WRITABLE;
  return state.view() == "mounted_ro" ? KIV_ANDROID_STORAGE_READABLE : 0;
}

char* KIV_GetBasePath() { return kiv::unsupported(); }

// Both names are ignored, as the directory already belongs to this one application. The caller
// owns the result, which ends in a slash: "." becomes "./".
char* KIV_GetPrefPath(const char*, const char*) {
  const char* directory = KIV_AndroidGetInternalStoragePath();
  if (!directory) return nullptr;
  kiv::String path = kiv::String::format("%s/", directory);
  if (!path) return kiv::outOfMemory();
  return path.release();
}
