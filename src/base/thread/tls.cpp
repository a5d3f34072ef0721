#include "base/thread/tls.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <utility>

#include "base/error.h"
#include "base/support/checked.h"
#include "base/support/owned.h"
#include "base/thread/tls_platform.h"

// One allocation: the count, then that many entries. Slot `id` is entry id - 1.
struct alignas(void*) KIV_TLSTable {
  struct Entry {
    void* data;
    KIV_TLSDestructor destructor;
  };

  uint32_t slot_count;

  std::span<Entry> entries() { return {reinterpret_cast<Entry*>(this + 1), slot_count}; }
};

namespace {

using Entry = KIV_TLSTable::Entry;
using kiv::tls::Result;

constinit std::atomic<KIV_TLSID> last_id = 0;

// Valid until the table grows, which any destructor or allocator of the application can make it do.
Entry* findEntry(KIV_TLSID id) {
  KIV_TLSTable* table = KIV_PlatformTLSGet();
  return table && id != 0 && id <= table->slot_count ? &table->entries()[id - 1] : nullptr;
}

// The old table stays in place until the new one is stored, so a failure changes nothing.
Result growTableFor(KIV_TLSID id) {
  constexpr uint32_t kSpareSlots = 4;
  const auto count = kiv::checkedAdd<uint32_t>(id, kSpareSlots);
  if (!count) return Result::kOutOfMemory;
  kiv::Buffer<KIV_TLSTable> grown(
      static_cast<KIV_TLSTable*>(KIV_calloc(1, sizeof(KIV_TLSTable) + *count * sizeof(Entry))));
  if (!grown) return Result::kOutOfMemory;
  if (findEntry(id)) return Result::kStored;  // The allocator has grown it meanwhile.
  grown->slot_count = *count;

  KIV_TLSTable* old = KIV_PlatformTLSGet();
  if (old) std::ranges::copy(old->entries(), grown->entries().begin());
  const Result result = KIV_PlatformTLSSet(grown.get());
  if (result == Result::kStored) {
    static_cast<void>(grown.release());
    KIV_free(old);
  }
  return result;
}

}  // namespace

Result kiv::tls::set(KIV_TLSID id, void* value, KIV_TLSDestructor destructor) {
  const Result result = findEntry(id) ? Result::kStored : growTableFor(id);
  if (result == Result::kStored) *findEntry(id) = {value, destructor};
  return result;
}

KIV_TLSID KIV_TLSCreate() { return ++last_id; }

void* KIV_TLSGet(KIV_TLSID id) {
  const Entry* entry = findEntry(id);
  return entry ? entry->data : nullptr;
}

int KIV_TLSSet(KIV_TLSID id, const void* value, KIV_TLSDestructor destructor) {
  if (id == 0) return kiv::invalidParameter("id");
  const Result result = kiv::tls::set(id, const_cast<void*>(value), destructor);
  if (result == Result::kOutOfMemory) return kiv::outOfMemory();
  if (result == Result::kKeyRefused) return kiv::fail("pthread_setspecific() failed");
  return 0;
}

// A value is forgotten before its destructor runs, so that a destructor that cleans up again does not meet it.
void KIV_TLSCleanup() {
  for (KIV_TLSID id = 1; Entry* entry = findEntry(id); ++id) {
    const Entry value = std::exchange(*entry, {});
    if (value.destructor) value.destructor(value.data);
  }
  kiv::dropErrorRecord();  // A later destructor may have made a new one.
  if (KIV_TLSTable* table = KIV_PlatformTLSGet()) {
    KIV_PlatformTLSSet(nullptr);
    // The application's free may ask for the error text, which would make a record and a table again.
    const kiv::WithoutErrorRecord spare;
    KIV_free(table);
  }
}

void KIV_StartTLS() { KIV_PlatformTLSStart(); }

void KIV_StopTLS() {
  KIV_TLSCleanup();
  KIV_PlatformTLSStop();
}
