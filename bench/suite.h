// What both benchmark programs share: the heap report of a benchmark and the
// loop of one create and delete (rounds.h), which bench_main.cpp runs
// against the module as a host loads it and module_bench.cpp against the
// module's objects linked with a block made beforehand.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_inputs.h"
#include "heap_counter.h"
#include "rounds.h"

namespace bench {

// Heap requests per iteration, as counters beside the time, in a run that
// counts the heap (--count_heap); nothing in a timed run.
class HeapReport {
 public:
  explicit HeapReport(benchmark::State& state)
      : state_(state), counted_(HeapCounted()), start_(CurrentHeapCounts()) {}
  ~HeapReport() {
    if (!counted_) return;
    const HeapCounts end = CurrentHeapCounts();
    const double iterations = static_cast<double>(state_.iterations());
    state_.counters["allocs_per_op"] =
        static_cast<double>(end.allocations - start_.allocations) / iterations;
    state_.counters["frees_per_op"] =
        static_cast<double>(end.releases - start_.releases) / iterations;
  }
  HeapReport(const HeapReport&) = delete;
  HeapReport& operator=(const HeapReport&) = delete;

 private:
  benchmark::State& state_;
  bool counted_;
  HeapCounts start_;
};

inline void CreateAndDelete(benchmark::State& state, const std::vector<std::uint8_t>& reply,
                            std::uint32_t form) {
  UseCounts();
  HeapReport heap(state);
  for (auto _ : state) {
    if (!CreateDeleteRound(reply.data(), static_cast<std::uint32_t>(reply.size()), form)) {
      state.SkipWithError("the reply did not decode");
      break;
    }
  }
}

}  // namespace bench
