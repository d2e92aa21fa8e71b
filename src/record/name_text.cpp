#include "record/name_text.h"

#include <array>
#include <bit>

#if defined(PRNSTAT_HAS_SSE2_NAME_TEXT)
#include <emmintrin.h>
#endif

namespace prnstat {

#if defined(PRNSTAT_HAS_SSE2_NAME_TEXT)
// CopyNameTextSse2 is an SSE2 entry, its helpers SSE2 helpers
// (platform/cpu_sse2.h).

// Each byte's position in the text, to be compared with its length.
alignas(16) constexpr std::array<std::uint8_t, kNameTextLength> kPositions = [] {
  std::array<std::uint8_t, kNameTextLength> positions{};
  for (std::size_t i = 0; i < kNameTextLength; ++i) positions[i] = static_cast<std::uint8_t>(i);
  return positions;
}();

PRNSTAT_SSE2_ENTRY void CopyNameTextSse2(char* destination, const std::uint8_t* source) noexcept {
  constexpr std::size_t kChunk = sizeof(__m128i);
  static_assert(kNameTextLength == 4 * kChunk);
  const auto chunkAt = [&](const std::uint8_t* bytes, std::size_t chunk) PRNSTAT_SSE2_HELPER {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + chunk * kChunk));
  };
  // One bit a byte of the chunk, set where the byte is a blank or a NUL:
  // OR-ing 0x20 into a byte makes a blank of exactly those.
  const auto paddingBits = [&](__m128i bytes) PRNSTAT_SSE2_HELPER {
    const __m128i blank = _mm_set1_epi8(0x20);
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, blank), blank)));
  };
  const __m128i text0 = chunkAt(source, 0);
  const __m128i text1 = chunkAt(source, 1);
  const __m128i text2 = chunkAt(source, 2);
  const __m128i text3 = chunkAt(source, 3);
  // The text bits of each half, bit i for byte i of the half.
  const std::uint32_t low = ~(paddingBits(text0) | (paddingBits(text1) << 16));
  const std::uint32_t high = ~(paddingBits(text2) | (paddingBits(text3) << 16));
  std::size_t length = 0;
  if (high != 0) {
    length = std::size_t{64} - static_cast<std::size_t>(std::countl_zero(high));
  } else if (low != 0) {
    length = std::size_t{32} - static_cast<std::size_t>(std::countl_zero(low));
  }
  // A byte is kept where its position is below the length (both under 128,
  // so compared as signed bytes). Against masks loaded from a window of 0xFF
  // and zero bytes at an offset of the length: the DLL's module time is 60.4
  // ns against 62.2 per ZKR reply, 36.2 against 36.4 per packet, for 11 more
  // instructions per ZKR reply and 10 more per packet (linux64: 3, 5).
  const __m128i lengths = _mm_set1_epi8(static_cast<char>(length));
  const auto storeKept = [destination, lengths, &chunkAt](std::size_t chunk,
                                                          __m128i bytes) PRNSTAT_SSE2_HELPER {
    const __m128i kept = _mm_cmpgt_epi8(lengths, chunkAt(kPositions.data(), chunk));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + chunk * kChunk),
                     _mm_and_si128(bytes, kept));
  };
  storeKept(0, text0);
  storeKept(1, text1);
  storeKept(2, text2);
  storeKept(3, text3);
}
#endif

}  // namespace prnstat
