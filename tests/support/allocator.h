// An allocator for tests that counts requests and refuses them on demand.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::test {

// Puts the allocator behind KIV_malloc. The test and benchmark programs have done so already.
void installAllocator();

// Refuses every request above `bytes` from now on, so that a fuzz input cannot ask for gigabytes.
void limitAllocationSize(size_t bytes);

// Counts the requests (malloc, calloc, realloc) of all threads since its construction.
class AllocationCounter {
 public:
  AllocationCounter();
  int64_t count() const;

 private:
  int64_t start_;
};

// While it lives, refuses the n-th request (counted from 1, over all threads), or that one and all later ones.
class FailingAllocation {
 public:
  enum Extent { kOnce, kFromThenOn };

  explicit FailingAllocation(int64_t n, Extent extent = kOnce);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;

  bool happened() const;
};

// While it lives, the block is not given back when it is freed, but handed out again for the next request of `size`
// bytes, as any allocator may do: a record made then gets the address of one that is gone. One thread at a time.
class ReusedBlock {
 public:
  ReusedBlock(const void* block, size_t size);
  ~ReusedBlock();
  ReusedBlock(const ReusedBlock&) = delete;
};

}  // namespace kiv::test
