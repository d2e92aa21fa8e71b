// The checked DLL's block allocator, in place of record/block_memory.cpp:
// every block the module asks for is tracked, guarded and, once released,
// kept in quarantine (checked_blocks.h).
#include "checked/checked_blocks.h"
#include "record/block_memory.h"

namespace prnstat {

std::byte* AllocateBlock(std::uint32_t size) noexcept {
  return checked::AllocateTracked(size);
}

void ReleaseBlock(void* block) noexcept {
  checked::ReleaseTracked(block);
}

}  // namespace prnstat
