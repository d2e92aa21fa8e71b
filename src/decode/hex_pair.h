// Hexadecimal digit pairs of the ZKR text reply: two characters, high digit
// first, each 0-9, a-f or A-F.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

// One run of digit pairs: `pairs` pairs at `text` (2 * pairs characters),
// for the `pairs` bytes at `out`.
struct HexRun {
  const std::uint8_t* text;
  std::uint8_t* out;
  std::size_t pairs;
};

// A run of fixed extents: a text not twice the output, or a run whose size
// is known only at run time, does not compile, so a caller's slip is never
// taken for a malformed reply.
template <std::size_t TextSize, std::size_t Pairs>
requires(Pairs != std::dynamic_extent && TextSize == 2 * Pairs) constexpr HexRun
    MakeHexRun(std::span<const std::uint8_t, TextSize> text,
               std::span<std::uint8_t, Pairs> out) noexcept {
  return {text.data(), out.data(), Pairs};
}

// The two runs of a ZKR reply, decoded in one call.
using HexRuns = std::array<HexRun, 2>;

// Decoders of both runs, the first first. They return how many runs come
// before the first that holds an invalid pair (2 when neither does); the
// bytes of that run and of the one after it are then unspecified.
// Both runs in one call, not a call of (text, output, pairs) per run: per
// run, the DLL's ZKR reply would take 0.7 of 60.3 ns less, but 8 more
// instructions, and linux64's 12 fewer: 840 against 760, over the 1.1x of
// linux64's instructions the DLL is held to.
using HexRunDecoder = std::size_t (*)(const HexRuns& runs) noexcept;

// The decoder DecodeHexRuns uses, choosing it if it has not been chosen yet.
HexRunDecoder ActiveHexRunDecoder() noexcept;

// Decodes with the decoder chosen for this CPU on first use: the SSE2 one
// where the CPU has SSE2 (every x86-64 CPU does), otherwise the scalar one.
inline std::size_t DecodeHexRuns(const HexRuns& runs) noexcept {
  return ActiveHexRunDecoder()(runs);
}

// Pair by pair on every CPU: the reference the SSE2 decoder is held to.
std::size_t DecodeHexRunScalar(const HexRuns& runs) noexcept;

#if defined(__i386__) || defined(__x86_64__)
#define PRNSTAT_HAS_SSE2_HEX_DECODER 1
// Sixteen pairs at a time with SSE2 on x86-64, eight on 32-bit x86 (a run
// shorter than eight pairs pair by pair). Compiled for SSE2 whatever the
// module's target: call it only where CpuHasSse2() holds.
std::size_t DecodeHexRunSse2(const HexRuns& runs) noexcept;
#endif

// The decoder for a CPU with or without SSE2.
HexRunDecoder ChooseHexRunDecoder(bool cpuHasSse2) noexcept;

// The decoder DecodeHexRuns uses from now on; null returns to the CPU's
// choice. For tests, which run every decoder through the whole module.
void UseHexRunDecoder(HexRunDecoder decoder) noexcept;

}  // namespace prnstat
