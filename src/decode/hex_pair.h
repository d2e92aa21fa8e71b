// Hexadecimal digit pairs of the ZKR text reply: two characters, high digit
// first, each 0-9, a-f or A-F.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/register_call.h"

namespace prnstat {

inline constexpr std::uint8_t kNotHexDigit = 0xFF;

// Value of each byte as a hexadecimal digit, or kNotHexDigit.
inline constexpr std::array<std::uint8_t, 256> kHexDigitValue = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(kNotHexDigit);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  return table;
}();

// Decodes one pair into `out`. False when either character is not a
// hexadecimal digit; `out` is then unspecified.
constexpr bool DecodeHexPair(std::span<const std::uint8_t, 2> text, std::uint8_t& out) noexcept {
  const std::uint8_t high = kHexDigitValue[text[0]];
  const std::uint8_t low = kHexDigitValue[text[1]];
  out = static_cast<std::uint8_t>((high << 4) | low);
  return ((high | low) & 0xF0) == 0;
}

// Decoders of `pairs` consecutive pairs from `text`, which holds exactly
// 2 * pairs characters, into the `pairs` bytes at `out` (DecodeHexRun passes
// the runs it was given, whose sizes the compiler checked). False when any
// pair is invalid; `out` is then partly written. The run comes as two
// pointers and a count, in registers on 32-bit x86 too
// (PRNSTAT_REGISTER_CALL): two spans would be passed on the stack there.
// Saves 25 of 783 instructions per ZKR reply on the DLL (27 of 788 with frame pointers).
using HexRunDecoder = bool(PRNSTAT_REGISTER_CALL*)(const std::uint8_t* text, std::uint8_t* out,
                                                   std::size_t pairs) noexcept;

// The decoder DecodeHexRun uses, choosing it if it has not been chosen yet.
HexRunDecoder ActiveHexRunDecoder() noexcept;

// Decodes with the decoder chosen for this CPU on first use: the SSE2 one
// where the CPU has SSE2 (every x86-64 CPU does), otherwise the scalar one.
// Both runs have fixed extents, so a text not twice the output does not
// compile.
template <std::size_t TextSize, std::size_t Pairs>
requires(Pairs != std::dynamic_extent &&
         TextSize == 2 * Pairs) bool DecodeHexRun(std::span<const std::uint8_t, TextSize> text,
                                                  std::span<std::uint8_t, Pairs> out) noexcept {
  return ActiveHexRunDecoder()(text.data(), out.data(), Pairs);
}

// Pair by pair on every CPU: the reference the SSE2 decoder is held to.
PRNSTAT_REGISTER_CALL bool DecodeHexRunScalar(const std::uint8_t* text, std::uint8_t* out,
                                              std::size_t pairs) noexcept;

#if defined(__i386__) || defined(__x86_64__)
#define PRNSTAT_HAS_SSE2_HEX_DECODER 1
// Sixteen pairs at a time with SSE2 on x86-64, eight on 32-bit x86 (runs
// shorter than eight pairs pair by pair). Compiled for SSE2 whatever the module's target: call it
// only where CpuHasSse2() holds.
PRNSTAT_REGISTER_CALL bool DecodeHexRunSse2(const std::uint8_t* text, std::uint8_t* out,
                                            std::size_t pairs) noexcept;
#endif

// The decoder for a CPU with or without SSE2.
HexRunDecoder ChooseHexRunDecoder(bool cpuHasSse2) noexcept;

// The decoder DecodeHexRun uses from now on; null returns to the CPU's
// choice. For tests, which run every decoder through the whole module.
void UseHexRunDecoder(HexRunDecoder decoder) noexcept;

}  // namespace prnstat
