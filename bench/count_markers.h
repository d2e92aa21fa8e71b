// Marks the part of a program that bench/marked_instructions.cpp (a qemu
// plugin) counts: each marker is an 8-byte no-op whose displacement no
// compiler emits, so the plugin knows it by its bytes alone.
#pragma once

namespace bench {

inline void StartCounting() {
  asm volatile(".byte 0x0f, 0x1f, 0x84, 0x00, 0x53, 0x4e, 0x52, 0x50" ::: "memory");
}

inline void StopCounting() {
  asm volatile(".byte 0x0f, 0x1f, 0x84, 0x00, 0x45, 0x4e, 0x52, 0x50" ::: "memory");
}

}  // namespace bench
