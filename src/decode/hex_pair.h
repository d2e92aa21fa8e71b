// Hexadecimal digit pairs of the ZKR text reply: two characters, high digit
// first, each 0-9, a-f or A-F.
#pragma once

#include <array>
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

// Decodes out.size() consecutive pairs from `text`, which holds at least
// 2 * out.size() characters. False when any pair is invalid; `out` is then
// partly written. Eight pairs at a time with SSE2 where the target has it
// (always on x86-64), otherwise pair by pair.
bool DecodeHexRun(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) noexcept;

// The same, pair by pair on every target: the reference the vector path is
// held to.
bool DecodeHexRunScalar(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) noexcept;

}  // namespace prnstat
