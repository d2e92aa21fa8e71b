#include "record/block_memory.h"

#include <cstdlib>

#if defined(PRNSTAT_TESTING)
#include <atomic>
#endif

namespace prnstat {

#if defined(PRNSTAT_TESTING)
namespace test_hooks {
namespace {
// Atomic, since tests make and release records on several threads at once.
std::atomic<std::uint32_t> failAt = 0;
std::atomic<bool> failFromThenOn = false;
std::atomic<std::uint32_t> requests = 0;
std::atomic<std::int64_t> live = 0;

bool ShouldFail() noexcept {
  const std::uint32_t request = ++requests;
  const std::uint32_t nth = failAt;
  return nth != 0 && (request == nth || (failFromThenOn && request > nth));
}
}  // namespace

void FailAllocation(std::uint32_t nth, bool persistent) noexcept {
  failAt = nth;
  failFromThenOn = persistent;
  requests = 0;
}

std::uint32_t AllocationRequests() noexcept {
  return requests;
}
std::int64_t LiveBlocks() noexcept {
  return live;
}
}  // namespace test_hooks
#endif

// Kept out of line: where the compiler sees this malloc next to the caller's
// memset it may join the two into calloc, which in glibc skips the
// allocator's fast per-thread cache and costs more than both together.
// Saves 182 of 954 instructions per ZKR reply, 182 of 602 per packet on linux64 (DLL: -5, -5).
// The DLL would take calloc, but then it would no longer import memset,
// which the checked DLL does with its own allocator: the guide's list of what
// the checked DLL imports beyond the shipped one, and its test, would change.
[[gnu::noinline]] std::byte* AllocateBlock(std::uint32_t size) noexcept {
#if defined(PRNSTAT_TESTING)
  if (test_hooks::ShouldFail()) {
    return nullptr;
  }
  auto* block = static_cast<std::byte*>(std::malloc(size));
  test_hooks::live += block != nullptr ? 1 : 0;
  return block;
#else
  return static_cast<std::byte*>(std::malloc(size));
#endif
}

void ReleaseBlock(void* block) noexcept {
#if defined(PRNSTAT_TESTING)
  test_hooks::live -= block != nullptr ? 1 : 0;
  std::free(block);
#else
  std::free(block);
#endif
}

}  // namespace prnstat
