#include "support/allocator.h"

#include <atomic>
#include <cstdlib>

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
  return size == 0 || count <= largest.load(kRelaxed) / size;
}

}  // namespace

void installAllocator() {
  KIV_SetMemoryFunctions(
      [](size_t size) { return grant(1, size) ? std::malloc(size) : nullptr; },
      [](size_t count, size_t size) { return grant(count, size) ? std::calloc(count, size) : nullptr; },
      [](void* block, size_t size) { return grant(1, size) ? std::realloc(block, size) : nullptr; },
      [](void* block) { std::free(block); });
}

void limitAllocationSize(size_t bytes) { largest = bytes; }

AllocationCounter::AllocationCounter() : start_(requests) {}

int64_t AllocationCounter::count() const { return requests - start_; }

FailingAllocation::FailingAllocation(int64_t n, Extent extent) {
  const int64_t first = requests + n;
  last_refused = extent == kOnce ? first : INT64_MAX;
  first_refused = first;
}

FailingAllocation::~FailingAllocation() { first_refused = INT64_MAX; }

bool FailingAllocation::happened() const { return requests >= first_refused; }

}  // namespace kiv::test
