// Runs the application's entry function on the Java thread that asks for it.
#include <dlfcn.h>

#include <cstring>
#include <utility>

#include "android/jni/environment.h"
#include "android/jni/frame.h"
#include "android/jni/strings.h"
#include "android/natives.h"
#include "android/system_log.h"
#include "base/support/scope.h"
#include "base/support/vector.h"

namespace {

using kiv::String;
using EntryFunction = int (*)(int argc, char** argv);
using Library = kiv::Handle<void, dlclose>;

Library openFile(const char* name) {
  // The loader takes an empty name for the program itself.
  return Library(*name != '\0' ? dlopen(name, RTLD_NOW | RTLD_GLOBAL) : nullptr);
}

// A library that is still inside the package has no path, but the loader finds it by its name.
Library openLibrary(const char* path) {
  Library library = openFile(path);
  const char* slash = std::strrchr(path, '/');
  return library || !slash ? std::move(library) : openFile(slash + 1);
}

// The application may reorder its vector, so the texts are owned apart from it.
class Arguments {
 public:
  bool read(JNIEnv* env, jobjectArray strings) {
    if (!add(String::copy("app_process"))) return false;
    const jsize count = strings ? env->GetArrayLength(strings) : 0;
    for (jsize i = 0; i < count; ++i) {
      auto string = static_cast<jstring>(env->GetObjectArrayElement(strings, i));
      String text = kiv::jni::discardException(env) ? String() : kiv::jni::toUtf8(env, string);
      env->DeleteLocalRef(string);
      if (!add(text ? std::move(text) : String::copy(""))) return false;
    }
    return pointers_.push(nullptr);
  }

  int argc() const { return texts_.count(); }
  char** argv() { return pointers_.data(); }

 private:
  bool add(String text) { return text && pointers_.push(text.get()) && texts_.push(std::move(text)); }

  kiv::Vector<String> texts_;
  kiv::Vector<char*> pointers_;
};

}  // namespace

jint KIV_NATIVE(KIVActivity, nativeRunMain)(JNIEnv* env, jclass, jstring library, jstring function, jobject arguments) {
  KIV_ANDROID_LOG(VERBOSE, "nativeRunMain()");
  Android_JNI_SetEnv(env);
  const kiv::ScopeExit leave_thread_to_java([] { Android_JNI_SetEnv(nullptr); });

  const String path = kiv::jni::toUtf8(env, library);
  const Library handle = openLibrary(path.c_str());
  if (!handle) {
    KIV_ANDROID_LOG(ERROR, "nativeRunMain(): Couldn't load library %s", path.c_str());
    return -1;
  }
  const String name = kiv::jni::toUtf8(env, function);
  const auto entry = reinterpret_cast<EntryFunction>(dlsym(handle.get(), name.c_str()));
  if (!entry) {
    KIV_ANDROID_LOG(ERROR, "nativeRunMain(): Couldn't find function %s in library %s", name.c_str(), path.c_str());
    return -1;
  }
  Arguments vector;
  if (!vector.read(env, static_cast<jobjectArray>(arguments))) return kiv::outOfMemory();
  return entry(vector.argc(), vector.argv());
}
