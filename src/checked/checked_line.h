// The checked build's messages: one line each, "prnstat: ", the line's ID in
// square brackets (line_kinds.h) and the export's name first, built in fixed
// buffers (no allocation, no formatting library) and handed to the
// platform's debugger output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checked/line_kinds.h"

namespace prnstat::checked {

// Sends one finished line (with its newline) to the debugger's output and,
// when PRNSTAT_BREAK=1 asks for it and a debugger is attached, breaks into
// it. Defined in checked_output.cpp, for each platform.
void EmitLine(const char* line) noexcept;

// Breaks into an attached debugger when `number` is the record number that
// PRNSTAT_BREAK_ON in the environment names, as the record is made. Defined
// in checked_output.cpp, for each platform.
void BreakIfRecordAsked(std::uint32_t number) noexcept;

class Line {
 public:
  // A line about `call` (an export, or "unload"), of the kind its text is
  // about; Kind changes that as the text is found.
  Line(LineKind kind, std::string_view call) noexcept : kind_(kind), call_(call) {}

  Line& Kind(LineKind kind) noexcept {
    kind_ = kind;
    return *this;
  }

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
  // A record as the lines name it: "#17 0x0118A2C0", by the number it was
  // made with (counted from 1 since the module was loaded); a block the
  // module never made, by its address alone (number 0).
  Line& Record(std::uint32_t number, const void* address) noexcept {
    if (number != 0) Text("#").Number(number).Text(" ");
    return Address(address);
  }
  // A reply byte: 'G' when it is printable ASCII, otherwise 0x07.
  Line& Byte(std::uint8_t byte) noexcept {
    if (byte >= 0x20 && byte < 0x7F && byte != '\'') {
      return Put('\'').Put(static_cast<char>(byte)).Put('\'');
    }
    return Hex(byte);
  }
  // "prnstat: [ID] call: " and the text, with its newline, sent; at most 510
  // characters before the newline.
  void Send() noexcept {
    std::array<char, 512> line{};
    std::size_t length = 0;
    const auto put = [&](std::string_view text) {
      for (const char c : text) {
        if (length + 2 < line.size()) line[length++] = c;
      }
    };
    put("prnstat: [");
    put(IdOf(kind_));
    put("] ");
    put(call_);
    put(": ");
    put({text_.data(), length_});
    line[length] = '\n';
    line[length + 1] = '\0';
    EmitLine(line.data());
  }

 private:
  Line& Put(char c) noexcept {
    if (length_ < text_.size()) text_[length_++] = c;
    return *this;
  }

  LineKind kind_;
  std::string_view call_;
  std::array<char, 512> text_{};
  std::size_t length_ = 0;
};

}  // namespace prnstat::checked
