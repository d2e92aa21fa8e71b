// CpuHasSse2: whether this CPU runs SSE2 instructions. Known at compile time
// on x86-64 (and wherever the target assumes SSE2); on 32-bit x86, whose
// module is compiled without assuming it, asked of CPUID on first use and
// kept: CPUID takes hundreds of cycles.
#pragma once

#if defined(__i386__) && !defined(__SSE2__)
#include <atomic>
#include <cstdint>

#include <cpuid.h>
#endif

namespace prnstat {

#if defined(__i386__) && !defined(__SSE2__)
namespace cpu_detail {
// False on a CPU without CPUID or without its leaf 1.
inline bool AskCpuid() noexcept {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  return (edx & bit_SSE2) != 0;
}
}  // namespace cpu_detail
#endif

// PRNSTAT_SSE2_ENTRY: a function compiled for SSE2, also where the module's
// target lacks it, and called only where CpuHasSse2() holds. A vector it
// keeps on a 32-bit stack (an unoptimised build keeps every one) needs the
// stack realigned to 16 bytes, as a 32-bit Windows caller keeps it only
// 4-byte aligned. Clang's 32-bit Windows targets take 4 for granted and
// realign where a function needs it; elsewhere (GCC, 32-bit Linux) the
// compiler takes 16 for granted, so the entry realigns on every call
// (force_align_arg_pointer). Where clang realigns itself, realigning on every
// call too costs the DLL 4.0 of 60.6 ns per ZKR reply (14 of 832
// instructions), 0.1 of 36.6 ns per packet.
//
// PRNSTAT_SSE2_HELPER: a lambda inside an SSE2 entry, working on its
// realigned stack: no other function can name it, and it is inlined into the
// entry's own frame (always_inline: the build fails where it cannot be). Each
// captures, even what it does not use, so that none has a conversion to a
// plain function pointer, which would be compiled without SSE2 (and GCC
// refuses a vector passed to one). tests/decode/check_sse2_entry.py holds the
// 32-bit images to keeping vectors on the stack only after realigning it.
#if defined(__i386__) && defined(_WIN32) && defined(__clang__)
#define PRNSTAT_SSE2_ENTRY __attribute__((target("sse2")))
#elif defined(__i386__)
#define PRNSTAT_SSE2_ENTRY __attribute__((target("sse2"), force_align_arg_pointer))
#elif defined(__x86_64__)
#define PRNSTAT_SSE2_ENTRY __attribute__((target("sse2")))
#endif
#define PRNSTAT_SSE2_HELPER __attribute__((target("sse2"), always_inline))

inline bool CpuHasSse2() noexcept {
#if defined(__SSE2__)
  return true;
#elif defined(__i386__)
  // The module's one answer, constant-initialised: 1 where the CPU has SSE2,
  // -1 where not, 0 until asked, so that one comparison takes the answer.
  // Threads that meet it unasked each ask and store the same answer;
  // relaxed order suffices.
  static std::atomic<std::int8_t> known{0};
  const std::int8_t answer = known.load(std::memory_order_relaxed);
  if (answer != 0) {
    return answer > 0;
  }
  const bool present = cpu_detail::AskCpuid();
  known.store(present ? 1 : -1, std::memory_order_relaxed);
  return present;
#else
  return false;
#endif
}

}  // namespace prnstat
