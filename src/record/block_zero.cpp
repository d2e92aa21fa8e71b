#include "record/block_zero.h"

#include <cstring>

#include "platform/cpu_sse2.h"

#if defined(PRNSTAT_HAS_SSE2_BLOCK_ZERO)
#include <emmintrin.h>
#endif

namespace prnstat {

#if defined(PRNSTAT_HAS_SSE2_BLOCK_ZERO)
// An SSE2 entry with an SSE2 helper (platform/cpu_sse2.h). Clang may not
// turn its stores back into a call of memset; where it is built by GCC, no
// Windows module uses it.
#if defined(__clang__)
#define PRNSTAT_NOT_MEMSET no_builtin("memset")
#define PRNSTAT_STEP_BY_STEP _Pragma("clang loop unroll(disable)")
#else
#define PRNSTAT_NOT_MEMSET
#define PRNSTAT_STEP_BY_STEP
#endif
PRNSTAT_SSE2_ENTRY __attribute__((PRNSTAT_NOT_MEMSET)) void ZeroBlockSse2(
    std::byte* block, std::uint32_t size) noexcept {
  constexpr std::uint32_t kStep = 128;
  if (size < kStep) {
    std::memset(block, 0, size);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const auto stepAt = [block, zero](std::uint32_t at) PRNSTAT_SSE2_HELPER {
    for (std::uint32_t store = 0; store < kStep; store += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at + store), zero);
    }
  };
  const std::uint32_t lastStep = size - kStep;
  PRNSTAT_STEP_BY_STEP
  for (std::uint32_t at = 0; at < lastStep; at += kStep) {
    stepAt(at);
  }
  stepAt(lastStep);
}
#undef PRNSTAT_STEP_BY_STEP
#undef PRNSTAT_NOT_MEMSET
#endif

void ZeroBlock(std::byte* block, std::uint32_t size) noexcept {
#if defined(_WIN32) && defined(__SSE2__)
  ZeroBlockSse2(block, size);
#elif defined(_WIN32) && defined(PRNSTAT_HAS_SSE2_BLOCK_ZERO)
  if (CpuHasSse2()) {
    ZeroBlockSse2(block, size);
  } else {
    std::memset(block, 0, size);
  }
#else
  std::memset(block, 0, size);
#endif
}

}  // namespace prnstat
