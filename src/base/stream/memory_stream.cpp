/*
 * Runs a stream over a block of memory that belongs to the caller. Three pointers describe it,
 * with base <= here <= stop: seeking clamps to these bounds, and reading and writing go no further
 * than `stop`. The writable and the read-only kind differ only in their write function.
 */
#include <algorithm>
#include <cstring>

#include "base/stream/whence.h"
#include "base/support/checked.h"

namespace {

size_t remaining(const KIV_RWops* stream) { return stream->fields.memory.stop - stream->fields.memory.here; }

int64_t KIV_MemStreamSize(KIV_RWops* stream) { return stream->fields.memory.stop - stream->fields.memory.base; }

int64_t KIV_MemStreamSeek(KIV_RWops* stream, int64_t offset, int whence) {
  if (!kiv::validateWhence(whence)) return -1;
  auto& [base, here, stop] = stream->fields.memory;
  uint8_t* origin = whence == KIV_RW_SEEK_SET ? base : whence == KIV_RW_SEEK_CUR ? here : stop;
  // A target outside the block lands on its nearest end. At position 4 of 10, an offset of -6 from
  // here is limited to -4, giving position 0.
  here = origin + std::clamp<int64_t>(offset, base - origin, stop - origin);
  return here - base;
}

// The bytes of a trailing partial object are copied and consumed, though not counted.
size_t KIV_MemStreamRead(KIV_RWops* stream, void* destination, size_t size, size_t count) {
  // With 10 bytes left, 3 objects of 4 bytes copy 10 bytes and count as 2. A product that
  // overflows reads nothing.
  const size_t length = std::min(kiv::checkedMultiply(size, count).value_or(0), remaining(stream));
  // Also catches a size of 0 ahead of the division below.
  if (length == 0) return 0;
  std::memcpy(destination, stream->fields.memory.here, length);
  stream->fields.memory.here += length;
  return length / size;
}

size_t KIV_MemStreamWrite(KIV_RWops* stream, const void* source, size_t size, size_t count) {
  // Objects of no size all count as written, and the division below needs a size above 0.
  if (size == 0) return count;
  // Writes whole objects only: with 10 bytes left, at most 2 of 4 bytes. Limiting the count first
  // also keeps the product from overflowing.
  count = std::min(count, remaining(stream) / size);
  stream->fields.memory.here =
      std::copy_n(static_cast<const uint8_t*>(source), count * size, stream->fields.memory.here);
  return count;
}

size_t KIV_ConstMemStreamWrite(KIV_RWops* /*stream*/, const void* /*source*/, size_t /*size*/, size_t /*count*/) {
  kiv::fail("Can't write to read-only memory");
  return 0;
}

int KIV_MemStreamClose(KIV_RWops* stream) {
  // Frees the record alone; the memory stays with the caller.
  KIV_FreeRW(stream);
  return 0;
}

KIV_RWops* openMemory(void* mem, int size, uint32_t kind) {
  if (!mem) return kiv::invalidParameter("mem");
  if (size <= 0) return kiv::invalidParameter("size");
  KIV_RWops* stream = KIV_AllocRW();
  if (!stream) return nullptr;
  const auto write = kind == KIV_RWOPS_MEMORY ? KIV_MemStreamWrite : KIV_ConstMemStreamWrite;
  auto* base = static_cast<uint8_t*>(mem);
  *stream = {KIV_MemStreamSize,
             KIV_MemStreamSeek,
             KIV_MemStreamRead,
             write,
             KIV_MemStreamClose,
             kind,
             {.memory = {base, base, base + size}}};
  return stream;
}

}  // namespace

KIV_RWops* KIV_RWFromMem(void* mem, int size) { return openMemory(mem, size, KIV_RWOPS_MEMORY); }

KIV_RWops* KIV_RWFromConstMem(const void* mem, int size) {
  // Dropping const is harmless because this kind gets the write function that refuses.
  return openMemory(const_cast<void*>(mem), size, KIV_RWOPS_CONST_MEMORY);
}
