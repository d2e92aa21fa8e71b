// Zero-filling a fresh record block before anything is written to it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prnstat {

// Sets the `size` bytes at `block` to zero.
//
// Windows' C runtime (msvcrt) zeroes four bytes a store: 163 instructions
// for the 353-byte block of a record with counts (4, 1, 6) on the 32-bit
// DLL, where glibc's memset takes 36. So on Windows the block is zeroed
// sixteen bytes a store with SSE2 where the CPU has it (every x64 CPU; on
// 32-bit x86 asked once), and by memset elsewhere.
// Saves 113 of 945 instructions per ZKR reply, 114 of 548 per packet on the DLL.
void ZeroBlock(std::byte* block, std::uint32_t size) noexcept;

#if defined(__i386__) || defined(__x86_64__)
#define PRNSTAT_HAS_SSE2_BLOCK_ZERO 1
// Sixteen bytes a store, 128 bytes a step; the last step ends at the
// block's end, overlapping the one before (a block under 128 bytes goes to
// memset). Compiled for SSE2 whatever the module's target: call it only
// where CpuHasSse2() holds.
void ZeroBlockSse2(std::byte* block, std::uint32_t size) noexcept;
#endif

}  // namespace prnstat
