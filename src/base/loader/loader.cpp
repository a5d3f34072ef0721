/*
 * Opens shared libraries and finds functions in them, turning the linker's message into the
 * library's error.
 */
#include <dlfcn.h>

#include "KIV_loader.h"
#include "base/support/failure.h"
#include "base/support/formatted.h"

namespace {

kiv::Failure loadFailure(const char* name, const char* reason) {
  return kiv::fail("Failed loading %s: %s", name, reason ? reason : "");
}

}  // namespace

void* KIV_LoadObject(const char* file) {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  // Taken at once, before another dl call can replace the message.
  const char* reason = dlerror();
  if (!handle) return loadFailure(file, reason);
  return handle;
}

void* KIV_LoadFunction(void* handle, const char* name) {
  if (void* address = dlsym(handle, name)) return address;
  kiv::Formatted<127> decorated;
  // The second try is for symbols exported with a leading underscore; a name too long to decorate
  // whole skips it.
  decorated.print("_%s", name);
  if (void* address = decorated.whole() ? dlsym(handle, decorated.text()) : nullptr) return address;
  return loadFailure(name, dlerror());
}

void KIV_UnloadObject(void* handle) {
  if (handle) dlclose(handle);
}
