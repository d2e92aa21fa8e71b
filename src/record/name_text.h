// The name text of a record: the reply's fixed-width text without its
// trailing blanks and NULs, terminated with a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/cpu_sse2.h"
#include "record/block_layout.h"

namespace prnstat {

// The text's length without its trailing padding.
inline std::size_t NameTextLength(std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  std::size_t length = source.size();
  while (length > 0 && (source[length - 1] == ' ' || source[length - 1] == '\0')) {
    --length;
  }
  return length;
}

#if defined(__i386__) || defined(__x86_64__)
#define PRNSTAT_HAS_SSE2_NAME_TEXT 1
// CopyNameText with SSE2: the padding found sixteen bytes at a time, and
// the text's 64 bytes written, the padding as NULs. Compiled for SSE2
// whatever the module's target: call it only where CpuHasSse2() holds.
void CopyNameTextSse2(char* destination, const std::uint8_t* source) noexcept;
#endif

// CopyNameText byte by byte, on every CPU.
inline void CopyNameTextPlain(std::span<char, kNameTextSize> destination,
                              std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  const std::size_t length = NameTextLength(source);
  std::memcpy(destination.data(), source.data(), length);
}

// Copies the fixed-width text `source` into the zero-filled `destination`
// (a fresh block's name area) without its trailing blanks and NULs:
// `destination` then holds the text and NULs, the first of them its
// terminator, which the area already holds.
// Always inlined: out of line, its spans are passed through memory.
// With SSE2: saves 219 of 1051 instructions per ZKR reply, 66 of 500 per packet on the DLL
// (linux64: 257, 20), against the plain copy.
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
  CopyNameTextPlain(destination, source);
}

}  // namespace prnstat
