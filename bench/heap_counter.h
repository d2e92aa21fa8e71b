// Counts the benchmark program's heap requests, so the suite can report how
// many allocations and releases each operation makes.
#pragma once

#include <cstdint>

namespace bench {

struct HeapCounts {
  std::uint64_t allocations;
  std::uint64_t releases;
};

HeapCounts CurrentHeapCounts();

}  // namespace bench
