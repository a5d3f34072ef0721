/*
 * Routes the library's allocations through four replaceable functions and counts the live blocks.
 * KIV_malloc, KIV_calloc and KIV_realloc count a new block through counted, and KIV_free takes it
 * off again. Both globals are constant-initialized, so allocation works even from static
 * constructors.
 */
#include <atomic>
#include <cstdlib>

#include "KIV_memory.h"
#include "base/support/failure.h"
#include "base/support/out_parameter.h"

namespace {

void* KIV_DefaultMalloc(size_t size) { return std::malloc(size); }
void* KIV_DefaultCalloc(size_t count, size_t size) { return std::calloc(count, size); }
void* KIV_DefaultRealloc(void* block, size_t size) { return std::realloc(block, size); }
void KIV_DefaultFree(void* block) { std::free(block); }

struct KIV_MemoryFunctions {
  KIV_malloc_func malloc = KIV_DefaultMalloc;
  KIV_calloc_func calloc = KIV_DefaultCalloc;
  KIV_realloc_func realloc = KIV_DefaultRealloc;
  KIV_free_func free = KIV_DefaultFree;

  void copyTo(KIV_malloc_func* m, KIV_calloc_func* c, KIV_realloc_func* r, KIV_free_func* f) const {
    kiv::storeIfWanted(m, malloc);
    kiv::storeIfWanted(c, calloc);
    kiv::storeIfWanted(r, realloc);
    kiv::storeIfWanted(f, free);
  }
};

constinit KIV_MemoryFunctions functions;

// The count orders nothing. A stronger order would also make every allocation hide races from the thread sanitizer.
constinit std::atomic<int> live_blocks = 0;

// A failed allocation returns null and is not counted.
void* counted(void* block) {
  if (block) live_blocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

}  // namespace

// Zero becomes one byte, so that null can only mean failure.
void* KIV_malloc(size_t size) { return counted(functions.malloc(size ? size : 1)); }

void* KIV_calloc(size_t count, size_t size) {
  return counted(count && size ? functions.calloc(count, size) : functions.calloc(1, 1));
}

// Resizing an existing block leaves the count alone, as one block takes the place of another; only
// a null block makes a new one.
void* KIV_realloc(void* block, size_t size) {
  return block ? functions.realloc(block, size) : counted(functions.realloc(nullptr, size ? size : 1));
}

void KIV_free(void* block) {
  // Keeps null out of both the count and a replaced free function.
  if (!block) return;
  functions.free(block);
  live_blocks.fetch_sub(1, std::memory_order_relaxed);
}

void KIV_GetMemoryFunctions(KIV_malloc_func* malloc_func, KIV_calloc_func* calloc_func, KIV_realloc_func* realloc_func,
                            KIV_free_func* free_func) {
  functions.copyTo(malloc_func, calloc_func, realloc_func, free_func);
}

void KIV_GetOriginalMemoryFunctions(KIV_malloc_func* malloc_func, KIV_calloc_func* calloc_func,
                                    KIV_realloc_func* realloc_func, KIV_free_func* free_func) {
  // A fresh object holds the defaults, whatever KIV_SetMemoryFunctions has installed.
  KIV_MemoryFunctions().copyTo(malloc_func, calloc_func, realloc_func, free_func);
}

int KIV_SetMemoryFunctions(KIV_malloc_func malloc_func, KIV_calloc_func calloc_func, KIV_realloc_func realloc_func,
                           KIV_free_func free_func) {
  if (!malloc_func) return kiv::invalidParameter("malloc_func");
  if (!calloc_func) return kiv::invalidParameter("calloc_func");
  if (!realloc_func) return kiv::invalidParameter("realloc_func");
  if (!free_func) return kiv::invalidParameter("free_func");
  // Replaces all four together, after every check has passed. The assignment takes no lock, and
  // blocks that are already live will go to the new free_func, so this belongs before the first
  // allocation.
  functions = {malloc_func, calloc_func, realloc_func, free_func};
  return 0;
}

int KIV_GetNumAllocations() { return live_blocks; }
