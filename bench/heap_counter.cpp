// Counting versions of the C allocator's entry points: they count and hand
// the request to glibc's own implementation.
#include "heap_counter.h"

#include <cstddef>

extern "C" {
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
}
