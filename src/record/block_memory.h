// The one place where record blocks are obtained and released.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prnstat {

// Returns `size` uninitialised bytes, or null when memory is exhausted.
std::byte* AllocateBlock(std::uint32_t size) noexcept;
void ReleaseBlock(void* block) noexcept;

#if defined(PRNSTAT_TESTING)
// Test builds only: make the Nth block request from now on fail, and count
// requests and blocks not yet released.
namespace test_hooks {
// nth 0 switches failures off. With `persistent`, every request from the Nth
// on fails; otherwise only the Nth.
void FailAllocation(std::uint32_t nth, bool persistent) noexcept;
std::uint32_t AllocationRequests() noexcept;  // since the last FailAllocation
std::int64_t LiveBlocks() noexcept;           // allocated and not released
}  // namespace test_hooks
#endif

}  // namespace prnstat
