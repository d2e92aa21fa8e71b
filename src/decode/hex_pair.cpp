#include "decode/hex_pair.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace prnstat {

bool DecodeHexRunScalar(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) noexcept {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!DecodeHexPair(text.subspan(2 * i).first<2>(), out[i])) {
      return false;
    }
  }
  return true;
}

#if defined(__SSE2__)
namespace {

// Decodes 16 characters into 8 bytes. False when any character is not a
// hexadecimal digit. Bytes of 0x80 and above compare as negative and so fall
// outside both digit ranges.
bool DecodeSixteenDigits(const std::uint8_t* text, std::uint8_t* out) noexcept {
  const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i isDecimal = _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(chars, _mm_set1_epi8('9' + 1)));
  const __m128i folded = _mm_or_si128(chars, _mm_set1_epi8(0x20));  // 'A'-'F' to 'a'-'f'
  const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(folded, _mm_set1_epi8('f' + 1)));
  if (_mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter)) != 0xFFFF) {
    return false;
  }
  const __m128i decimalValue = _mm_and_si128(isDecimal, _mm_sub_epi8(chars, _mm_set1_epi8('0')));
  const __m128i letterValue =
      _mm_and_si128(isLetter, _mm_sub_epi8(folded, _mm_set1_epi8('a' - 10)));
  const __m128i digits = _mm_or_si128(decimalValue, letterValue);
  // Each 16-bit lane holds a pair: high digit in its low byte, low digit in
  // its high byte. Combine to 16 * high + low and pack the lanes to bytes.
  const __m128i high = _mm_slli_epi16(_mm_and_si128(digits, _mm_set1_epi16(0x00FF)), 4);
  const __m128i low = _mm_srli_epi16(digits, 8);
  const __m128i bytes = _mm_packus_epi16(_mm_or_si128(high, low), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  return true;
}

}  // namespace
#endif

bool DecodeHexRun(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) noexcept {
#if defined(__SSE2__)
  constexpr std::size_t kPairsPerStep = 8;
  if (out.size() >= kPairsPerStep) {
    for (std::size_t done = 0; done < out.size(); done += kPairsPerStep) {
      // The last step ends at the run's end, overlapping pairs already
      // decoded: they decode to the same bytes again.
      const std::size_t at = std::min(done, out.size() - kPairsPerStep);
      if (!DecodeSixteenDigits(text.data() + 2 * at, out.data() + at)) {
        return false;
      }
    }
    return true;
  }
#endif
  return DecodeHexRunScalar(text, out);
}

}  // namespace prnstat
