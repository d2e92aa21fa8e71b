// Runs one operation N times inside a function of its own, so that
// `valgrind --tool=callgrind --toggle-collect=<function>` counts exactly its
// instructions on linux64; the loop also stands between count markers, for
// the qemu plugin that counts the 32-bit builds (bench/marked_instructions.cpp).
// Usage: prnstat_instructions floor|zkr|packet N (prnstat_module_instructions
// the same, on the module's objects with a block made beforehand)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_inputs.h"
#include "count_markers.h"
#include "prnstat.h"
#include "rounds.h"

extern "C" {

__attribute__((noinline)) void MeasureFloor(long n) {
  bench::StartCounting();
  for (long i = 0; i < n; ++i) bench::FloorRound();
  bench::StopCounting();
}

__attribute__((noinline)) void MeasureCreate(const std::uint8_t* reply, std::uint32_t length,
                                             std::uint32_t form, long n) {
  bench::StartCounting();
  for (long i = 0; i < n; ++i) {
    if (!bench::CreateDeleteRound(reply, length, form)) std::abort();
  }
  bench::StopCounting();
}

}  // extern "C"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s floor|zkr|packet N\n", argv[0]);
    return 2;
  }
  const std::string operation = argv[1];
  const long n = std::atol(argv[2]);
  bench::UseCounts();
  const auto zkr = bench::ZkrReply();
  const auto packet = bench::Packet();
  const auto measure = [&](long rounds) {
    if (operation == "floor") {
      MeasureFloor(rounds);
    } else if (operation == "zkr") {
      MeasureCreate(zkr.data(), static_cast<std::uint32_t>(zkr.size()), PRNSTAT_FORM_ZKR, rounds);
    } else if (operation == "packet") {
      MeasureCreate(packet.data(), static_cast<std::uint32_t>(packet.size()), PRNSTAT_FORM_PACKET,
                    rounds);
    } else {
      return false;
    }
    return true;
  };
  // One round of the operation first, so that the lazy set-up (the
  // allocator's, the dynamic linker's binding of a call, the hex decoder's
  // choice) falls in every run alike, N = 0 included: both counters count it,
  // and the difference of two runs drops it; the second window of a trace is
  // the N rounds alone.
  if (!measure(1) || !measure(n)) return 2;
  return 0;
}
