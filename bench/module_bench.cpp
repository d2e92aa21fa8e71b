// The module's own work on one reply, timed without the heap: the same
// create and delete as bench_main.cpp's, through the same exports, built from
// the module's objects with the shipped module's flags and link-time
// optimisation, but linked with a block allocator that hands out one block
// made beforehand and releases nothing (prepared_block.cpp). So each round is
// everything CreateStatusInfo does but the allocation and the release: the
// block zero-filled and laid out, the reply decoded (ReadZkrStatus or
// ReadPacketStatus), the record classified; DeleteStatusInfo then only checks
// its argument. Every round starts from the same block and bytes, and takes
// the same path.
#include <benchmark/benchmark.h>

#include "bench_inputs.h"
#include "prnstat.h"
#include "suite.h"

namespace {

void BM_ModuleZkr(benchmark::State& state) {
  bench::CreateAndDelete(state, bench::ZkrReply(), PRNSTAT_FORM_ZKR);
}
BENCHMARK(BM_ModuleZkr);

void BM_ModulePacket(benchmark::State& state) {
  bench::CreateAndDelete(state, bench::Packet(), PRNSTAT_FORM_PACKET);
}
BENCHMARK(BM_ModulePacket);

}  // namespace
