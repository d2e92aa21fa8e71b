// The rounds the benchmark programs (bench_main.cpp, module_bench.cpp) and the
// instruction counts (instruction_count.cpp) repeat: the floor, a heap round
// trip (a record's block allocated and released through the C runtime, the
// same calls on both builds), and one create and delete.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "bench_inputs.h"
#include "prnstat.h"

namespace bench {

// Tells the compiler `value` is used and memory may have changed, so that
// nothing around it is merged or dropped (malloc and free of a block that
// nothing reads).
template <typename Value>
inline void KeepApart(Value value) {
  asm volatile("" : : "r"(value) : "memory");
}

// `function`, as an address the compiler cannot see through: a call through
// it runs the function as it was compiled, as a host calls an export through
// its import table or GetProcAddress. In the programs that link the module's
// objects (module_bench.cpp), link-time optimisation would otherwise inline
// the export into the loop around it and could move its work out of the loop.
template <typename Function>
inline Function* Opaque(Function* function) {
  asm volatile("" : "+r"(function));
  return function;
}

inline void FloorRound() {
  void* block = std::malloc(kRecordSize);
  KeepApart(block);
  std::free(block);
}

// False when the reply did not decode.
inline bool CreateDeleteRound(const std::uint8_t* reply, std::uint32_t length, std::uint32_t form) {
  StatusInfo* record = nullptr;
  if (Opaque(&CreateStatusInfo)(&record, reply, length, 0, form) != RESULT_OK) return false;
  Opaque (&DeleteStatusInfo)(record);
  return true;
}

}  // namespace bench
