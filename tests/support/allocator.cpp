/*
 * Puts the C allocator behind the library's memory functions, with gates ahead of it. grant
 * numbers the requests and refuses those in the window that FailingAllocation sets or above the
 * size limit. For malloc and calloc, reuse then hands out the block that release held back for a
 * ReusedBlock. All this is global state in atomics, shared by the threads.
 */
#include "support/allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "KIV_memory.h"

namespace kiv::test {
namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;  // Stronger orders would hide races from the thread sanitizer.

std::atomic<int64_t> requests{0};
std::atomic<int64_t> first_refused{INT64_MAX};
std::atomic<int64_t> last_refused{INT64_MAX};
std::atomic<size_t> largest{size_t{1} << 36};  // The sanitizers abort on absurd sizes instead of refusing them.

bool grant(size_t count, size_t size) {
  const int64_t request = requests.fetch_add(1, kRelaxed) + 1;
  if (request >= first_refused.load(kRelaxed) && request <= last_refused.load(kRelaxed)) return false;
  // Dividing avoids an overflow of count * size: with a limit of 100 and a size of 8, a count of
  // 12 is granted and 13 refused.
  return size == 0 || count <= largest.load(kRelaxed) / size;
}

// What a ReusedBlock holds back: the block once it has been freed.
std::atomic<const void*> reused_block{nullptr};
std::atomic<size_t> reused_size{0};
std::atomic<void*> held_block{nullptr};

void* reuse(size_t size) {
  if (size == 0 || size != reused_size.load(kRelaxed)) return nullptr;
  return held_block.exchange(nullptr, kRelaxed);
}

void* allocate(size_t size) {
  void* block = reuse(size);
  return block ? block : std::malloc(size);
}

void* allocateZeroed(size_t count, size_t size) {
  // With a count of 1, size is the whole request, which is what reuse compares.
  void* block = count == 1 ? reuse(size) : nullptr;
  return block ? std::memset(block, 0, size) : std::calloc(count, size);
}

void release(void* block) {
  if (block && block == reused_block.load(kRelaxed)) {
    held_block.store(block, kRelaxed);
  } else {
    std::free(block);
  }
}

}  // namespace

void installAllocator() {
  KIV_SetMemoryFunctions(
      [](size_t size) { return grant(1, size) ? allocate(size) : nullptr; },
      [](size_t count, size_t size) { return grant(count, size) ? allocateZeroed(count, size) : nullptr; },
      [](void* block, size_t size) { return grant(1, size) ? std::realloc(block, size) : nullptr; }, release);
}

void limitAllocationSize(size_t bytes) { largest = bytes; }

AllocationCounter::AllocationCounter() : start_(requests) {}

int64_t AllocationCounter::count() const { return requests - start_; }

FailingAllocation::FailingAllocation(int64_t n, Extent extent) {
  const int64_t first = requests + n;
  last_refused = extent == kOnce ? first : INT64_MAX;
  // With 10 requests so far and n = 3, the 13th is refused. This store comes last, as it opens the
  // window.
  first_refused = first;
}

FailingAllocation::~FailingAllocation() { first_refused = INT64_MAX; }

bool FailingAllocation::happened() const { return requests >= first_refused; }

ReusedBlock::ReusedBlock(const void* block, size_t size) {
  reused_size = size;
  reused_block = block;
}

ReusedBlock::~ReusedBlock() {
  reused_block = nullptr;
  reused_size = 0;
  // Gives back the block if it was freed and not handed out again.
  std::free(held_block.exchange(nullptr));
}

}  // namespace kiv::test
