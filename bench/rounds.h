// The rounds both the benchmark suite (bench_main.cpp) and the instruction
// counts (instruction_count.cpp) repeat: the floor, the least any
// implementation must do for one reply (allocate a record's block, zero it,
// copy a reply's worth into it, release it), and one create and delete.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bench_inputs.h"
#include "prnstat.h"

namespace bench {

// Tells the compiler `value` is used and memory may have changed, so that
// nothing around it is merged or dropped (malloc and memset into calloc).
template <typename Value>
inline void KeepApart(Value value) {
  asm volatile("" : : "r"(value) : "memory");
}

inline void FloorRound(const std::uint8_t* reply) {
  void* block = std::malloc(kRecordSize);
  KeepApart(block);
  std::memset(block, 0, kRecordSize);
  std::memcpy(block, reply, kCopied);
  KeepApart(block);
  std::free(block);
}

// False when the reply did not decode.
inline bool CreateDeleteRound(const std::uint8_t* reply, std::uint32_t length, std::uint32_t form) {
  StatusInfo* record = nullptr;
  if (CreateStatusInfo(&record, reply, length, 0, form) != RESULT_OK) return false;
  DeleteStatusInfo(record);
  return true;
}

}  // namespace bench
