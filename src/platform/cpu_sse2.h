// CpuHasSse2: whether this CPU runs SSE2 instructions. Known at compile time
// on x86-64 (and wherever the target assumes SSE2); asked of CPUID on 32-bit
// x86, whose module is compiled without assuming it. CPUID is slow: callers
// ask once and keep their choice.
#pragma once

#if defined(__i386__) && !defined(__SSE2__)
#include <cpuid.h>
#endif

namespace prnstat {

inline bool CpuHasSse2() noexcept {
#if defined(__SSE2__)
  return true;
#elif defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // False on a CPU without CPUID or without its leaf 1.
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  return (edx & bit_SSE2) != 0;
#else
  return false;
#endif
}

}  // namespace prnstat
