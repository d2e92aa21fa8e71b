// Counts the benchmark program's heap requests, so the suite can report how
// many allocations and releases each operation makes. The counting entry
// points of the allocator are the platform's (heap_counter.cpp on Linux,
// heap_counter_windows.cpp); each counts through the functions below.
#pragma once

#include <atomic>
#include <cstdint>

namespace bench {

struct HeapCounts {
  std::uint64_t allocations;
  std::uint64_t releases;
};

namespace heap_detail {
inline std::atomic<std::uint64_t> allocations{0};
inline std::atomic<std::uint64_t> releases{0};
}  // namespace heap_detail

// One allocation: malloc, calloc or realloc.
inline void CountAllocation() {
  heap_detail::allocations.fetch_add(1, std::memory_order_relaxed);
}

// One release; freeing null releases nothing.
inline void CountRelease(const void* block) {
  if (block != nullptr) heap_detail::releases.fetch_add(1, std::memory_order_relaxed);
}

inline HeapCounts CurrentHeapCounts() {
  return {heap_detail::allocations.load(std::memory_order_relaxed),
          heap_detail::releases.load(std::memory_order_relaxed)};
}

}  // namespace bench
