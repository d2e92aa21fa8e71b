// The heap counter of the Linux benchmark programs: a library preloaded into
// a run that counts (heap_counter_linux.cpp starts it so), whose versions of
// the C allocator's entry points count and hand the request to glibc's own
// implementation, for the program and the module alike. Timed runs go
// without it.
#include <cstddef>
#include <cstdint>

#include "heap_counter.h"

extern "C" {
// glibc's own entry points under their second names; calling malloc from the malloc below would
// recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

extern "C" {
void* malloc(std::size_t size) {
  bench::CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  bench::CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  bench::CountAllocation();
  return __libc_realloc(block, size);
}
void free(void* block) {
  bench::CountRelease(block);
  __libc_free(block);
}

// The counts so far, which the program looks up by this name.
void PrnstatHeapCounts(std::uint64_t* allocations, std::uint64_t* releases) {
  const bench::HeapCounts counts = bench::CountedSoFar();
  *allocations = counts.allocations;
  *releases = counts.releases;
}
}
