// Cost of one reply through the exports, as a host loads the module, side by
// side with a heap round trip (BM_Floor: the allocation and release every
// record costs) and, on Linux, with a well-kept library's hex decoder
// (BM_PeerHexDecode); and of the other exports. The build checks that every
// export of prnstat.def is called here. The module's own work, without the
// heap, is module_bench.cpp's.
#include <benchmark/benchmark.h>
#ifdef PRNSTAT_BENCH_PEER_HEX
#include <sodium.h>
#endif

#include <array>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "prnstat.h"
#include "rounds.h"
#include "suite.h"

namespace {

using bench::CreateAndDelete;
using bench::HeapReport;
using bench::Packet;
using bench::ZkrReply;

void BM_Floor(benchmark::State& state) {
  HeapReport heap(state);
  for (auto _ : state) bench::FloorRound();
}
BENCHMARK(BM_Floor);

void BM_CreateZkr(benchmark::State& state) {
  CreateAndDelete(state, ZkrReply(), PRNSTAT_FORM_ZKR);
}
BENCHMARK(BM_CreateZkr);

void BM_CreatePacket(benchmark::State& state) {
  CreateAndDelete(state, Packet(), PRNSTAT_FORM_PACKET);
}
BENCHMARK(BM_CreatePacket);

void BM_Clone(benchmark::State& state) {
  bench::UseCounts();
  const auto reply = ZkrReply();
  StatusInfo* source = nullptr;
  CreateStatusInfo(&source, reply.data(), static_cast<std::uint32_t>(reply.size()), 0, 1);
  {
    // The inner scope ends the heap count before `source` is deleted; otherwise that release would
    // be reported as part of the measured work.
    HeapReport heap(state);
    for (auto _ : state) {
      StatusInfo* copy = nullptr;
      CloneStatusInfo(&copy, source);
      benchmark::DoNotOptimize(copy);
      DeleteStatusInfo(copy);
    }
  }
  DeleteStatusInfo(source);
}
BENCHMARK(BM_Clone);

void BM_CopyConsume(benchmark::State& state) {
  bench::UseCounts();
  const auto reply = ZkrReply();
  StatusInfo* source = nullptr;
  StatusInfo* destination = nullptr;
  CreateStatusInfo(&source, reply.data(), static_cast<std::uint32_t>(reply.size()), 0, 1);
  CreateStatusInfo(&destination, reply.data(), static_cast<std::uint32_t>(reply.size()), 0, 1);
  {
    HeapReport heap(state);
    for (auto _ : state) {
      benchmark::DoNotOptimize(CopyConsumeData(source, destination));
      benchmark::ClobberMemory();
    }
  }
  DeleteStatusInfo(source);
  DeleteStatusInfo(destination);
}
BENCHMARK(BM_CopyConsume);

// One iteration makes six calls, so the reported time is their sum, not the cost of a single
// query.
void BM_TableQueries(benchmark::State& state) {
  HeapReport heap(state);
  // Nine entries are the most that the fuzz target accepts as a result of GetDependTableInfo. The
  // call below takes the array's size in bytes, not in entries.
  std::array<DependTableInfo, 9> infos{};
  std::array<char, 16> text{};
  for (auto _ : state) {
    std::int32_t value = 0;
    std::int32_t needed = 0;
    benchmark::DoNotOptimize(GetIDValue(1, &value));
    benchmark::DoNotOptimize(GetIDString(0, text.data(), static_cast<std::int32_t>(text.size())));
    benchmark::DoNotOptimize(GetPaperSzResourceID(66, &value));
    benchmark::DoNotOptimize(GetOrvVersion(text.data(), static_cast<std::int32_t>(text.size()), 1));
    benchmark::DoNotOptimize(GetDependTableInfo(-1, infos.data(), sizeof infos, &needed));
    benchmark::DoNotOptimize(ExecDependProc(0, 0, 0, 0, 0));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TableQueries);

#ifdef PRNSTAT_BENCH_PEER_HEX
// The same 164 hex digits (82 pairs) the ZKR reply carries, decoded by
// libsodium.
void BM_PeerHexDecode(benchmark::State& state) {
  namespace text = prnstat::test::zkr_text;
  const auto reply = ZkrReply();
  // The reply carries its digits in two runs with the name between them. They are joined before
  // timing starts, 40 + 124 = 164 characters, so the decoder gets one unbroken string.
  std::string digits(reply.begin() + text::kFirstRun, reply.begin() + text::kNameRun);
  digits.append(reply.begin() + text::kSecondRun, reply.begin() + text::kLength);
  std::array<unsigned char, 82> out{};
  // sodium_init returns 1 when it has already run, which is not an error: the benchmark library
  // may call this function several times while it settles the iteration count.
  if (sodium_init() < 0) {
    state.SkipWithError("libsodium did not start");
    return;
  }
  for (auto _ : state) {
    std::size_t length = 0;
    const int result = sodium_hex2bin(out.data(), out.size(), digits.data(), digits.size(), nullptr,
                                      &length, nullptr);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeerHexDecode);
#endif

}  // namespace
