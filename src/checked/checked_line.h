// The checked build's messages: one line each, "prnstat: " and the export's
// name first, built in a fixed buffer (no allocation, no formatting library)
// and handed to the platform's debugger output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prnstat::checked {

// Sends one finished line (with its newline) to the debugger's output and,
// when PRNSTAT_BREAK=1 asks for it and a debugger is attached, breaks into
// it. Defined in checked_output.cpp, for each platform.
void EmitLine(const char* line) noexcept;

class Line {
 public:
  explicit Line(std::string_view call) noexcept { Text("prnstat: ").Text(call).Text(": "); }

  Line& Text(std::string_view text) noexcept {
    for (const char c : text) Put(c);
    return *this;
  }
  Line& Number(std::uint64_t value) noexcept {
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count != 0) Put(digits[--count]);
    return *this;
  }
  // A count with its noun as a person writes it: "1 record", "5 records".
  Line& Count(std::uint64_t value, std::string_view one, std::string_view many) noexcept {
    return Number(value).Text(" ").Text(value == 1 ? one : many);
  }
  // 0x and at least `width` upper-case hexadecimal digits.
  Line& Hex(std::uint64_t value, int width = 2) noexcept {
    Text("0x");
    int digits = 1;
    while (digits < 16 && (value >> (4 * digits)) != 0) ++digits;
    for (int i = digits < width ? width : digits; i-- > 0;) {
      Put("0123456789ABCDEF"[(value >> (4 * i)) & 0xF]);
    }
    return *this;
  }
  Line& Address(const void* address) noexcept {
    return Hex(reinterpret_cast<std::uintptr_t>(address), 8);
  }
  // A reply byte: 'G' when it is printable ASCII, otherwise 0x07.
  Line& Byte(std::uint8_t byte) noexcept {
    if (byte >= 0x20 && byte < 0x7F && byte != '\'') {
      return Put('\'').Put(static_cast<char>(byte)).Put('\'');
    }
    return Hex(byte);
  }
  // Adds the newline and sends the line.
  void Send() noexcept {
    text_[length_] = '\n';
    text_[length_ + 1] = '\0';
    EmitLine(text_.data());
  }

 private:
  Line& Put(char c) noexcept {
    if (length_ + 2 < text_.size()) text_[length_++] = c;
    return *this;
  }

  std::array<char, 512> text_{};
  std::size_t length_ = 0;
};

}  // namespace prnstat::checked
