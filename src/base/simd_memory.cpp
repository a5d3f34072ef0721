// An aligned block lies inside a larger allocation, whose address is stored just below it.
#include <cstring>
#include <optional>

#include "KIV_cpu.h"
#include "KIV_memory.h"
#include "base/support/bytes.h"
#include "base/support/checked.h"

namespace {

constexpr size_t kAlignment = 16;
constexpr size_t kHeader = sizeof(uint8_t*);

// Room for padding, the largest shift and the header; empty on overflow. With 8-byte pointers a
// length of 20 takes 20 + 12 + 16 + 8 = 56.
std::optional<size_t> allocationSize(size_t length) {
  return kiv::checkedAdd(length, -length % kAlignment, kAlignment, kHeader);
}

uint8_t* allocationOf(void* block) { return kiv::loadLE<uint8_t*>(static_cast<uint8_t*>(block) - kHeader); }

uint8_t* blockIn(uint8_t* allocation) {
  uint8_t* earliest = allocation + kHeader;
  // Adds 1 to 16 bytes, so an address already aligned moves on by a full 16. The block thus begins
  // at most kHeader + kAlignment into the allocation.
  return earliest + (kAlignment - reinterpret_cast<uintptr_t>(earliest) % kAlignment);
}

void* publish(uint8_t* allocation) {
  uint8_t* block = blockIn(allocation);
  kiv::storeLE(block - kHeader, allocation);
  return block;
}

}  // namespace

size_t KIV_SIMDGetAlignment() { return kAlignment; }

void* KIV_SIMDAlloc(size_t len) {
  const auto size = allocationSize(len);
  auto* allocation = static_cast<uint8_t*>(size ? KIV_malloc(*size) : nullptr);
  return allocation ? publish(allocation) : nullptr;
}

void* KIV_SIMDRealloc(void* block, size_t len) {
  if (!block) return KIV_SIMDAlloc(len);
  // Worked out before reallocating, after which the old block may be gone.
  const ptrdiff_t old_offset = static_cast<uint8_t*>(block) - allocationOf(block);
  const auto size = allocationSize(len);
  auto* allocation = static_cast<uint8_t*>(size ? KIV_realloc(allocationOf(block), *size) : nullptr);
  if (!allocation) return nullptr;
  // The contents keep their offset from the allocation, but the new address may need another one.
  // This has to precede publish, whose header could overwrite bytes not yet moved.
  if (blockIn(allocation) != allocation + old_offset) std::memmove(blockIn(allocation), allocation + old_offset, len);
  return publish(allocation);
}

void KIV_SIMDFree(void* block) {
  if (block) KIV_free(allocationOf(block));
}
