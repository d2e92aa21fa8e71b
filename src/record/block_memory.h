// The one place where record blocks are obtained and released.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prnstat {

// Returns `size` uninitialised bytes, or null when memory is exhausted.
std::byte* AllocateBlock(std::uint32_t size) noexcept;
void ReleaseBlock(void* block) noexcept;

}  // namespace prnstat
