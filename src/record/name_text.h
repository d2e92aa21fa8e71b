// The name text of a record: the reply's fixed-width text without its
// trailing blanks and NULs, terminated with a NUL.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/cpu_sse2.h"
#include "platform/register_call.h"
#include "record/block_layout.h"
#include "record/byte_copy.h"

namespace prnstat {

static_assert(std::endian::native == std::endian::little,
              "the name's last text byte is found from the high end of a word");

// The text's length without its trailing padding, found eight bytes at a
// time: OR-ing 0x20 into each byte of a word leaves a blank exactly at its
// blanks and NULs.
inline std::size_t NameTextLength(std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  static_assert(kNameTextLength % sizeof(std::uint64_t) == 0);
  std::size_t length = source.size();
  while (length > 0) {
    std::uint64_t word;
    std::memcpy(&word, source.data() + length - sizeof word, sizeof word);
    const std::uint64_t text = (word | kBlanks) ^ kBlanks;  // non-zero at the other bytes
    if (text != 0) {
      // The word's bytes above its highest non-zero byte (the last in
      // memory) are padding.
      return length - static_cast<std::size_t>(std::countl_zero(text)) / 8;
    }
    length -= sizeof word;
  }
  return 0;
}

#if defined(__i386__) || defined(__x86_64__)
#define PRNSTAT_HAS_SSE2_NAME_TEXT 1
// CopyNameText with SSE2: the padding found sixteen bytes at a time, and
// all 65 bytes written, the padding as NULs. Compiled for SSE2 whatever the module's target: call
// it only where CpuHasSse2() holds.
PRNSTAT_REGISTER_CALL void CopyNameTextSse2(char* destination, const std::uint8_t* source) noexcept;
#endif

// CopyNameText a word at a time, on every CPU.
inline void CopyNameTextWords(std::span<char, kNameTextSize> destination,
                              std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  const std::size_t length = NameTextLength(source);
  CopyPrefix(destination, source, length);
  destination[length] = '\0';
}

// Copies the fixed-width text `source` into the zero-filled `destination`
// (a fresh block's name area) without its trailing blanks and NULs, and
// terminates it with a NUL: `destination` then holds the text and NULs.
// Always inlined: out of line, its spans are passed through memory.
// With SSE2: saves 29 of 944 instructions per ZKR reply, 39 of 554 per packet on the DLL
// (linux64: 13, 12).
[[gnu::always_inline]] inline void CopyNameText(
    std::span<char, kNameTextSize> destination,
    std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  static_assert(kNameTextSize > kNameTextLength, "room for the NUL after the longest text");
#if defined(PRNSTAT_HAS_SSE2_NAME_TEXT)
  if (CpuHasSse2()) {
    CopyNameTextSse2(destination.data(), source.data());
    return;
  }
#endif
  CopyNameTextWords(destination, source);
}

}  // namespace prnstat
