// Counting versions of the C allocator's entry points: they count and hand
// the request to glibc's own implementation.
#include "heap_counter.h"

#include <atomic>
#include <cstddef>

extern "C" {
// glibc's own entry points under their second names; calling malloc from the malloc below would
// recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {
// Relaxed order is enough, since the counts guard no other data.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> releases{0};
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
// Counts as one allocation and no release, even when the block moves.
void* realloc(void* block, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}
// A null pointer releases nothing, so it is passed on uncounted.
void free(void* block) {
  if (block != nullptr) releases.fetch_add(1, std::memory_order_relaxed);
  __libc_free(block);
}
}

namespace bench {
HeapCounts CurrentHeapCounts() {
  return {allocations.load(std::memory_order_relaxed), releases.load(std::memory_order_relaxed)};
}
}  // namespace bench
