// The block allocator of the programs that measure the module's own work
// (module_bench.cpp, and instruction_count.cpp as prnstat_module_instructions):
// in place of the shipped one (src/record/block_memory.cpp) at link time, as
// the checked module puts its own, it hands out one block of a record's size
// for bench::kCounts, made by the C runtime's malloc before main, as the
// shipped allocator would make it; releasing does nothing. One record at a
// time; a larger request fails as memory exhausted.
#include <cstdlib>

#include "bench_inputs.h"
#include "record/block_memory.h"

namespace prnstat {
namespace {

std::byte* const prepared = static_cast<std::byte*>(std::malloc(bench::kRecordSize));

}  // namespace

// Out of line, as the shipped allocator is.
[[gnu::noinline]] std::byte* AllocateBlock(std::uint32_t size) noexcept {
  return size <= bench::kRecordSize ? prepared : nullptr;
}

void ReleaseBlock(void* /*block*/) noexcept {}

}  // namespace prnstat
