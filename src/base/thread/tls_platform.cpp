/*
 * Keeps one table pointer for each thread, under a pthread key or, if none can be created, in a
 * locked list searched by thread ID. The choice is made at the start, or by the first store, and
 * holds until a stop finds no thread with a table. Reading through the key takes no lock;
 * everything else does.
 */
#include "base/thread/tls_platform.h"

#include <pthread.h>

#include <atomic>

#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/vector.h"

using kiv::tls::Result;

namespace {

enum class Store { kNone, kKey, kFallback };

struct Holder {
  KIV_ThreadIDValue thread;
  KIV_TLSTable* table;
};

struct Tables {
  // Recursive because KIV_PlatformTLSSet holds it while it calls functions that lock it again.
  kiv::RecursiveMutex lock;  // For everything but reading through the key.
  std::atomic<Store> store = Store::kNone;
  std::atomic<pthread_key_t> key = 0;
  // The number of threads with a table; while it is above 0 the key must not be deleted.
  int holders = 0;
  kiv::Vector<Holder> fallback;

  Holder* findCaller() {
    return fallback.find([](const Holder& holder) { return holder.thread == KIV_ThreadID(); });
  }
};
constinit Tables& tables = kiv::immortal<Tables>();

KIV_TLSTable* KIV_FallbackTLSGet() {
  const kiv::ScopedLock lock(tables.lock);
  const Holder* holder = tables.findCaller();
  return holder ? holder->table : nullptr;
}

Result KIV_FallbackTLSSet(KIV_TLSTable* table) {
  // The old entry goes first, so a thread has at most one. Its slot stays allocated, so replacing
  // a table needs no memory.
  if (const Holder* holder = tables.findCaller()) tables.fallback.erase(holder);
  if (!table && tables.fallback.empty()) tables.fallback.reset();
  return !table || tables.fallback.push({KIV_ThreadID(), table}) ? Result::kStored : Result::kOutOfMemory;
}

}  // namespace

void KIV_PlatformTLSStart() {
  const kiv::ScopedLock lock(tables.lock);
  if (tables.store != Store::kNone) return;
  pthread_key_t key{};
  // Without a destructor the platform frees no table as a thread ends; KIV_TLSCleanup has to run
  // on that thread.
  const bool created = pthread_key_create(&key, nullptr) == 0;
  // Stored before `store` announces it, since readers look at `store` and then at the key without
  // the lock.
  if (created) tables.key = key;
  tables.store = created ? Store::kKey : Store::kFallback;
}

void KIV_PlatformTLSStop() {
  const kiv::ScopedLock lock(tables.lock);
  if (tables.holders > 0) return;
  if (tables.store.exchange(Store::kNone) == Store::kKey) pthread_key_delete(tables.key);
}

KIV_TLSTable* KIV_PlatformTLSGet() {
  const Store store = tables.store;
  if (store == Store::kKey) return static_cast<KIV_TLSTable*>(pthread_getspecific(tables.key));
  return store == Store::kFallback ? KIV_FallbackTLSGet() : nullptr;
}

Result KIV_PlatformTLSSet(KIV_TLSTable* table) {
  const kiv::ScopedLock lock(tables.lock);
  KIV_PlatformTLSStart();
  const bool held = KIV_PlatformTLSGet() != nullptr;
  Result result = Result::kStored;
  if (tables.store == Store::kFallback) {
    result = KIV_FallbackTLSSet(table);
  } else if (pthread_setspecific(tables.key, table) != 0) {
    result = Result::kKeyRefused;
  }
  // A first table adds 1 - 0 = 1, a replacement 1 - 1 = 0, and a removal 0 - 1 = -1. `held`
  // therefore has to be read before the change.
  if (result == Result::kStored) tables.holders += (table != nullptr) - held;
  return result;
}
