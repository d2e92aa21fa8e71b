// The main routine of both benchmark programs: Google Benchmark's, with one
// flag of their own, --count_heap, for a run that counts each benchmark's
// heap requests (suite.h's HeapReport) rather than one whose times are
// reported. Timed runs go without it, so that no counter adds to their times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "heap_counter.h"

int main(int argc, char** argv) {
  const auto is_count_heap = [](const char* arg) { return std::strcmp(arg, "--count_heap") == 0; };
  // Asked before the flag is taken out: on Linux the program starts again
  // from these arguments, with the counter preloaded.
  if (std::any_of(argv + 1, argv + argc, is_count_heap) && !bench::StartHeapCounting(argv)) {
    return 1;
  }
  char** const end = std::remove_if(argv + 1, argv + argc, is_count_heap);
  *end = nullptr;
  argc = static_cast<int>(end - argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
