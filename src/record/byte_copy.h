// Byte copies that the compiler expands in line on every target. For 32-bit
// x86 without SSE, clang expands memcpy only up to 32 bytes of known length
// and calls the C runtime's otherwise; a call to msvcrt's memcpy costs about
// 90 instructions, more than the copies here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace prnstat {

// Copies all N bytes, in pieces of at most 32 bytes: clang expands a piece
// of that size into plain moves on 32-bit x86 too, a longer one into rep
// movsb, slow to start for a run this short (and counted as one instruction
// a byte).
// Saves 38 of 911 instructions per ZKR reply on the DLL, against memcpy (linux64: 0).
template <typename To, typename From, std::size_t N>
requires(sizeof(To) == 1 &&
         sizeof(From) == 1) inline void CopyFixed(std::span<To, N> destination,
                                                  std::span<const From, N> source) noexcept {
#if defined(__clang__)
  constexpr std::size_t kPiece = 32;
  if constexpr (N > kPiece) {
    __builtin_memcpy_inline(destination.data(), source.data(), kPiece);
    CopyFixed(destination.template subspan<kPiece>(), source.template subspan<kPiece>());
  } else {
    __builtin_memcpy_inline(destination.data(), source.data(), N);
  }
#else
  std::memcpy(destination.data(), source.data(), N);
#endif
}

namespace byte_copy_detail {

// Copies the one Word at offset `at`.
template <typename Word, typename To, typename From>
inline void CopyWord(To* destination, const From* source, std::size_t at) noexcept {
  Word word;
  std::memcpy(&word, source + at, sizeof word);
  std::memcpy(destination + at, &word, sizeof word);
}

}  // namespace byte_copy_detail

// Copies the first `length` bytes of `source` (length at most N) in whole
// words: a word at each end of the run, overlapping where the run is not a
// multiple of the word, and the words between.
// Saves 79 of 951 instructions per ZKR reply, 37 of 398 per packet on the DLL
// (linux64: 6 of 964, 14 of 600), against memcpy.
template <typename To, std::size_t M, typename From, std::size_t N>
requires(sizeof(To) == 1 && sizeof(From) == 1 && M >= N &&
         N != std::dynamic_extent) inline void CopyPrefix(std::span<To, M> destination,
                                                          std::span<const From, N> source,
                                                          std::size_t length) noexcept {
  using byte_copy_detail::CopyWord;
  To* const out = destination.data();
  const From* const in = source.data();
  if (length >= sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at + sizeof(std::uint64_t) < length; at += sizeof(std::uint64_t)) {
      CopyWord<std::uint64_t>(out, in, at);
    }
    CopyWord<std::uint64_t>(out, in, length - sizeof(std::uint64_t));
  } else if (length >= sizeof(std::uint32_t)) {
    CopyWord<std::uint32_t>(out, in, 0);
    CopyWord<std::uint32_t>(out, in, length - sizeof(std::uint32_t));
  } else if (length > 0) {
    out[0] = static_cast<To>(in[0]);
    out[length / 2] = static_cast<To>(in[length / 2]);
    out[length - 1] = static_cast<To>(in[length - 1]);
  }
}

}  // namespace prnstat
