// Marks the part of a program that bench/marked_instructions.cpp (a qemu
// plugin) counts: each marker is an 8-byte no-op, nopl disp32(%eax,%eax,1),
// whose displacement ("SNRP", "ENRP") no compiler emits, so the plugin knows it
// by its bytes alone. Each marker's bytes are written once, and made both the
// assembler's text for the program and data for the plugin.
#pragma once

#include <array>
#include <cstdint>

#define PRNSTAT_COUNT_START_BYTES 0x0f, 0x1f, 0x84, 0x00, 0x53, 0x4e, 0x52, 0x50
#define PRNSTAT_COUNT_STOP_BYTES 0x0f, 0x1f, 0x84, 0x00, 0x45, 0x4e, 0x52, 0x50

// ".byte 0x0f, 0x1f, ...;": the bytes as an assembler line.
#define PRNSTAT_ASM_TEXT(...) #__VA_ARGS__
#define PRNSTAT_ASM_BYTES(...) ".byte " PRNSTAT_ASM_TEXT(__VA_ARGS__) ";"
#define PRNSTAT_COUNT_START PRNSTAT_ASM_BYTES(PRNSTAT_COUNT_START_BYTES)
#define PRNSTAT_COUNT_STOP PRNSTAT_ASM_BYTES(PRNSTAT_COUNT_STOP_BYTES)

namespace bench {

inline constexpr std::array<std::uint8_t, 8> kCountStart{PRNSTAT_COUNT_START_BYTES};
inline constexpr std::array<std::uint8_t, 8> kCountStop{PRNSTAT_COUNT_STOP_BYTES};

inline void StartCounting() {
  asm volatile(PRNSTAT_COUNT_START ::: "memory");
}

inline void StopCounting() {
  asm volatile(PRNSTAT_COUNT_STOP ::: "memory");
}

}  // namespace bench
