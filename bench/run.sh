#!/usr/bin/env bash
# Builds the benchmark suite twice, for linux64 (linux64-release: the shared
# module) and for win32 (win32-release: prnstat.dll, run under Wine), runs
# both and prints one table (bench/report.py): for each benchmark, on each build, its time per
# operation, its ratio to that build's BM_Floor and its heap use (allocations
# and releases per operation); for the floor and both decoders also their
# instructions per operation (stable on a busy machine): linux64's counted by
# callgrind, the DLL's by a qemu plugin. Below it, the decode cost (create and
# delete, less the floor) of both decoders on both builds, in time and in
# instructions, and how the two builds compare.
# Environment: REPETITIONS (default 10), BENCHMARK_MIN_TIME (seconds per
# repetition, default Google Benchmark's), CALLGRIND_OPS (operations counted,
# default 20000), BUILD_ROOT (default build: the presets' own folders),
# JOBS (default 2).
# Before measuring, it checks its own instrument: the plugin's tests against
# programs of known counts.
set -euo pipefail
cd "$(dirname "$0")/.."
bench/setup.sh >&2
source scripts/cache-paths.sh

root=${BUILD_ROOT:-build}
cmake --preset linux64-release -B "$root/linux64-release" -DPRNSTAT_BUILD_COUNTING_PLUGIN=ON \
  -DPRNSTAT_QEMU_PLUGIN_INCLUDE="$PRNSTAT_QEMU_PLUGIN_INCLUDE" >/dev/null
cmake --preset win32-release -B "$root/win32-release" \
  -DPRNSTAT_BENCHMARK_SOURCE_DIR="$PRNSTAT_BENCHMARK_SRC" >/dev/null
for preset in linux64-release win32-release; do
  cmake --build "$root/$preset" --parallel "${JOBS:-2}" >/dev/null
done
ctest --test-dir "$root/linux64-release" --output-on-failure -R MarkedInstructionsTest >&2
linux=$root/linux64-release/bench
win32=$root/win32-release/bin

# Repetitions in random order, so that a slow spell of the machine falls on
# every benchmark alike; the fastest repetition of each is reported.
repetitions=(--benchmark_format=json --benchmark_repetitions="${REPETITIONS:-10}"
  --benchmark_enable_random_interleaving=true)
if [[ -n ${BENCHMARK_MIN_TIME:-} ]]; then repetitions+=(--benchmark_min_time="$BENCHMARK_MIN_TIME"); fi
"$linux/prnstat_bench" "${repetitions[@]}" >"$linux/results.json" 2>/dev/null
scripts/wine-run.sh "$win32/prnstat_bench.exe" "${repetitions[@]}" >"$win32/results.json" 2>/dev/null

# Instructions per operation (bench/instructions.sh): linux64's counted by
# callgrind; the DLL's by a qemu plugin under the emulated Wine, whatever way
# Wine runs the tests here, as callgrind runs no Windows program. The plugin
# also counts the linux64 build under qemu-x86_64, which must agree with
# callgrind to 1% (or 2 instructions): their C runtimes may differ by an
# instruction or so, as glibc picks its string functions by the CPU it sees.
ops=${CALLGRIND_OPS:-20000}
instructions=()
for counter in callgrind qemu64 wine32; do
  for op in floor zkr packet; do
    instructions+=("$counter:$op=$(BUILD_ROOT=$root bench/instructions.sh "$counter" "$op" "$ops")")
  done
done

# Natively under WoW64, or emulated under qemu-i386 where the kernel runs no
# 32-bit code (scripts/wine-run.sh): emulated times are not the CPU's.
wine_mode=$(scripts/wine-run.sh --mode)

bench/report.py "$linux/results.json" "$win32/results.json" "$wine_mode" "${instructions[@]}"
