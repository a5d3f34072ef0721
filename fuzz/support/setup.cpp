/*
 * Prepares the process before the first input, installing the allocator before its limit.
 */
#include "KIV_main.h"
#include "support/allocator.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  kiv::test::installAllocator();
  kiv::test::limitAllocationSize(size_t{64} << 20);
  KIV_SetMainReady();
  return 0;
}
