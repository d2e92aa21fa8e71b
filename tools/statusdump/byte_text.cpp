/*
 * Converts between raw bytes, hex digits and UTF-8 text, with no state kept between calls. Hex is
 * read through DigitValue and bytes are written through DigitChar; HexNumber formats with a stream
 * instead. DigitValue and PairValue do not check their input, so a caller tests each digit with
 * IsHexDigit first.
 */
#include "byte_text.h"

#include <iomanip>
#include <sstream>

namespace statusdump {

bool IsHexDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting bit 0x20 folds upper case onto lower: 'B' (0x42) becomes 'b' (0x62) and gives 11.
  return (c | 0x20) - 'a' + 10;
}

std::uint8_t DigitChar(int value) {
  return static_cast<std::uint8_t>("0123456789ABCDEF"[value & 15]);
}

std::uint8_t PairValue(std::span<const std::uint8_t> digits) {
  int value = 0;
  for (const std::uint8_t digit : digits) value = value * 16 + DigitValue(digit);
  return static_cast<std::uint8_t>(value);
}

std::string HexByte(std::uint8_t value) {
  // DigitChar masks to four bits, so the low digit needs no mask here.
  return {static_cast<char>(DigitChar(value >> 4)), static_cast<char>(DigitChar(value))};
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) out += (out.empty() ? "" : " ") + HexByte(byte);
  return out;
}

std::string HexNumber(std::uint64_t value, int digits) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << std::setw(digits) << std::setfill('0') << value;
  return out.str();
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Two-byte UTF-8 form: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string ShownLatin1(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) {
    out += byte == 0 ? std::string("\\0") : Latin1ToUtf8(std::string(1, static_cast<char>(byte)));
  }
  return out;
}

}  // namespace statusdump
