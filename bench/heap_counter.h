// Counts the heap requests of a benchmark program, in a run of its own
// (benchmark_main.cpp's --count_heap), so that the suites can report how many
// allocations and releases each operation makes while their timed runs carry
// no counter at all. The counting entry points of the allocator are the
// platform's: on Linux a library preloaded into the program
// (heap_counter.cpp, found by heap_counter_linux.cpp), on Windows the
// program's own, put into the import address tables
// (heap_counter_windows.cpp); each counts through the functions below.
#pragma once

#include <atomic>
#include <cstdint>

namespace bench {

struct HeapCounts {
  std::uint64_t allocations;
  std::uint64_t releases;
};

// The counting side: the allocator's entry points call these.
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

inline HeapCounts CountedSoFar() {
  return {heap_detail::allocations.load(std::memory_order_relaxed),
          heap_detail::releases.load(std::memory_order_relaxed)};
}

// The program's side. Puts the counter in place for the rest of the run;
// false, with a message, where it cannot. On Linux the program is started
// again, from `argv`, with the counter preloaded, and does not return here.
bool StartHeapCounting(char** argv);
// Whether this run counts, and its counts so far (zero where it does not).
bool HeapCounted();
HeapCounts CurrentHeapCounts();

}  // namespace bench
