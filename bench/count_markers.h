// Marks the part of a program that bench/marked_instructions.cpp (a qemu
// plugin) counts: each marker is an 8-byte no-op, nopl disp32(%eax,%eax,1),
// whose displacement ("SNRP", "ENRP") no compiler emits, so the plugin knows it
// by its bytes alone. The bytes are here twice, as the assembler's text for
// the program and as data for the plugin, side by side.
#pragma once

#include <array>
#include <cstdint>

#define PRNSTAT_COUNT_START ".byte 0x0f, 0x1f, 0x84, 0x00, 0x53, 0x4e, 0x52, 0x50;"
#define PRNSTAT_COUNT_STOP ".byte 0x0f, 0x1f, 0x84, 0x00, 0x45, 0x4e, 0x52, 0x50;"

namespace bench {

inline constexpr std::array<std::uint8_t, 8> kCountStart{0x0f, 0x1f, 0x84, 0x00,
                                                         0x53, 0x4e, 0x52, 0x50};
inline constexpr std::array<std::uint8_t, 8> kCountStop{0x0f, 0x1f, 0x84, 0x00,
                                                        0x45, 0x4e, 0x52, 0x50};

inline void StartCounting() {
  asm volatile(PRNSTAT_COUNT_START ::: "memory");
}

inline void StopCounting() {
  asm volatile(PRNSTAT_COUNT_STOP ::: "memory");
}

}  // namespace bench
