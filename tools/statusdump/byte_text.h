// Bytes as text: hex digits (read and written) and Latin-1 text as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace statusdump {

bool IsHexDigit(std::uint8_t c);
// The value of a hex digit (IsHexDigit true), either case.
int DigitValue(std::uint8_t c);
// The upper-case digit of the low four bits of `value`.
std::uint8_t DigitChar(int value);
// The value of one or two hex digits (IsHexDigit true for each), high digit
// first: the tool's one decoder of hex pairs.
std::uint8_t PairValue(std::span<const std::uint8_t> digits);

// "0A": two upper-case digits.
std::string HexByte(std::uint8_t value);
// "40 5A 4B": HexByte of each byte, a space between.
std::string HexBytes(std::span<const std::uint8_t> bytes);
// "0x00FF": upper-case digits, at least `digits` of them.
std::string HexNumber(std::uint64_t value, int digits);

// Each byte of `text` as its own code point.
std::string Latin1ToUtf8(std::string_view text);
// The same for bytes that may hold NUL, each NUL shown as "\0".
std::string ShownLatin1(std::span<const std::uint8_t> bytes);

}  // namespace statusdump
