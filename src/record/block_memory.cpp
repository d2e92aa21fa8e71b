#include "record/block_memory.h"

#include <cstdlib>

namespace prnstat {

std::byte* AllocateBlock(std::uint32_t size) noexcept {
  return static_cast<std::byte*>(std::malloc(size));
}

void ReleaseBlock(void* block) noexcept { std::free(block); }

}  // namespace prnstat
