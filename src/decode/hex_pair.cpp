#include "decode/hex_pair.h"

#include <atomic>
#include <cstddef>

#include "platform/cpu_sse2.h"

#if defined(PRNSTAT_HAS_SSE2_HEX_DECODER)
#include <emmintrin.h>
#endif

namespace prnstat {

namespace {
// One run, pair by pair: false at its first invalid pair.
bool DecodeOneRunScalar(const HexRun& run) noexcept {
  const std::span<const std::uint8_t> text{run.text, 2 * run.pairs};
  const std::span<std::uint8_t> out{run.out, run.pairs};
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!DecodeHexPair(text.subspan(2 * i).first<2>(), out[i])) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::size_t DecodeHexRunScalar(const HexRuns& runs) noexcept {
  if (!DecodeOneRunScalar(runs[0])) {
    return 0;
  }
  if (!DecodeOneRunScalar(runs[1])) {
    return 1;
  }
  return 2;
}

#if defined(PRNSTAT_HAS_SSE2_HEX_DECODER)
// DecodeHexRunSse2 is an SSE2 entry, its helpers SSE2 helpers
// (platform/cpu_sse2.h).

// Sixteen pairs a step while more than eight remain (on x86-64), then eight
// a step. A step that would run past the run's end is moved back to end at
// it, overlapping pairs already decoded: they decode to the same bytes
// again. That step is taken after the loop, whose steps need no bound of
// their start (42 of 874 instructions, 0.8 of 61.2 ns per ZKR reply on the
// DLL; linux64: 25 of 797 instructions).
// Every step is written; the run is valid when every character was a digit.
// Against the scalar decoder: saves 954 of 1786 instructions per ZKR reply on the DLL (linux64:
// 888).
PRNSTAT_SSE2_ENTRY std::size_t DecodeHexRunSse2(const HexRuns& runs) noexcept {
  // Sixteen characters as digit values, and for each character a byte that
  // is 0 exactly when it is a hexadecimal digit. With d = char - '0' and
  // l = (char | 0x20) - 'a' (bytes, wrapping): a decimal digit has d in 0-9,
  // a letter 'a'-'f' or 'A'-'F' has l in 0-5, and OR-ing in 0x20 brings no
  // other byte into that range. Unsigned saturating subtraction leaves
  // d - 9 and l - 5 zero only inside those ranges, so their smaller one is
  // the byte wanted. The value is the smaller of d and l + 10: a decimal
  // digit's l + 10 wraps to 0xD9 or more, a letter's d is 0x11 or more.
  struct DigitValues {
    __m128i values;
    __m128i misfits;
  };
  using Text = std::span<const std::uint8_t>;
  using Out = std::span<std::uint8_t>;
  const auto sixteenDigitValues = [&](Text text, std::size_t at) PRNSTAT_SSE2_HELPER {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&text[at]));
    const __m128i decimal = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
    const __m128i letterPlusTen =
        _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a' - 10));
    const __m128i letter = _mm_sub_epi8(letterPlusTen, _mm_set1_epi8(10));
    const __m128i misfits = _mm_min_epu8(_mm_subs_epu8(decimal, _mm_set1_epi8(9)),
                                         _mm_subs_epu8(letter, _mm_set1_epi8(5)));
    return DigitValues{_mm_min_epu8(decimal, letterPlusTen), misfits};
  };
  // Eight pairs of digit values, as 16-bit lanes with the high digit in the
  // low byte, to 16 * high + low in each lane: the high digit moved to the
  // lane's bits 4-7, the low digit to bits 0-3.
  const auto pairValues = [&](__m128i digits) PRNSTAT_SSE2_HELPER {
    return _mm_or_si128(_mm_srli_epi16(_mm_slli_epi16(digits, 8), 4), _mm_srli_epi16(digits, 8));
  };
  // Each step decodes 8 or 16 pairs from pair `at` on and returns the misfit
  // bytes of their characters, OR-ed together.
  const auto stepOfEight = [&](Text text, Out out, std::size_t at) PRNSTAT_SSE2_HELPER {
    const DigitValues digits = sixteenDigitValues(text, 2 * at);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&out[at]),
                     _mm_packus_epi16(pairValues(digits.values), _mm_setzero_si128()));
    return digits.misfits;
  };
  const auto stepOfSixteen = [&](Text text, Out out, std::size_t at) PRNSTAT_SSE2_HELPER {
    const DigitValues first = sixteenDigitValues(text, 2 * at);
    const DigitValues second = sixteenDigitValues(text, 2 * at + 16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[at]),
                     _mm_packus_epi16(pairValues(first.values), pairValues(second.values)));
    return _mm_or_si128(first.misfits, second.misfits);
  };

  // One run; one of fewer than eight pairs pair by pair.
  const auto decodeRun = [&](const HexRun& run) PRNSTAT_SSE2_HELPER {
    if (run.pairs < 8) {
      return DecodeOneRunScalar(run);
    }
    const Text text{run.text, 2 * run.pairs};
    const Out out{run.out, run.pairs};
    const std::size_t size = run.pairs;
    __m128i misfits = _mm_setzero_si128();
    std::size_t done = 0;
    // Two registers a step need more than the eight vector registers of
    // 32-bit x86 (the constants would be spilled); one a step there.
    constexpr bool kPairedSteps = sizeof(void*) == 8;
    if (kPairedSteps) {
      for (; done + 16 <= size; done += 16) {
        misfits = _mm_or_si128(misfits, stepOfSixteen(text, out, done));
      }
      if (size >= 16 && size - done > 8) {
        misfits = _mm_or_si128(misfits, stepOfSixteen(text, out, size - 16));
        done = size;
      }
    }
    // The last start of a whole step, against which each step is counted
    // (size is 8 or more): one comparison a step.
    const std::size_t lastStepOfEight = size - 8;
    for (; done <= lastStepOfEight; done += 8) {
      misfits = _mm_or_si128(misfits, stepOfEight(text, out, done));
    }
    if (done < size) {
      misfits = _mm_or_si128(misfits, stepOfEight(text, out, size - 8));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(misfits, _mm_setzero_si128())) == 0xFFFF;
  };
  // Each run in line: a loop over the two keeps fewer constants in
  // registers.
  if (!decodeRun(runs[0])) {
    return 0;
  }
  if (!decodeRun(runs[1])) {
    return 1;
  }
  return 2;
}
#endif  // PRNSTAT_HAS_SSE2_HEX_DECODER

HexRunDecoder ChooseHexRunDecoder(bool cpuHasSse2) noexcept {
#if defined(PRNSTAT_HAS_SSE2_HEX_DECODER)
  if (cpuHasSse2) {
    return &DecodeHexRunSse2;
  }
#else
  static_cast<void>(cpuHasSse2);
#endif
  return &DecodeHexRunScalar;
}

namespace {
// Null until first use. Threads that meet it null at once each choose, and
// all choose the same decoder; relaxed order suffices, since the decoders
// touch no shared state.
std::atomic<HexRunDecoder> activeDecoder{nullptr};
}  // namespace

void UseHexRunDecoder(HexRunDecoder decoder) noexcept {
  activeDecoder.store(decoder, std::memory_order_relaxed);
}

HexRunDecoder ActiveHexRunDecoder() noexcept {
  HexRunDecoder decoder = activeDecoder.load(std::memory_order_relaxed);
  if (decoder == nullptr) {
    decoder = ChooseHexRunDecoder(CpuHasSse2());
    activeDecoder.store(decoder, std::memory_order_relaxed);
  }
  return decoder;
}

}  // namespace prnstat
