#!/usr/bin/env bash
# Builds the benchmark suites twice, for linux64 (linux64-release: the shared
# module) and for win32 (win32-release: prnstat.dll, run under Wine), runs
# both and prints one table (bench/report.py): for each benchmark, on each
# build, its time per operation (the median over several processes, and
# their spread), its ratio to that build's BM_Floor (a record's block
# allocated and released) and its heap use (allocations and releases per
# operation, counted in a run of its own, so that no counter adds to the
# times); for the floor, both decoders through the exports and the module's
# own work on each form (BM_Module*: the module's objects with a block made
# beforehand, no heap) also their instructions per operation (stable on a
# busy machine: linux64's counted by callgrind, the DLL's by a qemu plugin)
# and llvm-mca's estimate of their cycles. Below it the decode cost
# (create and delete, less the floor) of both decoders on both builds, and
# for each decoder the DLL's module time against linux64's, with its goal.
# Environment: PROCESSES (processes of each program, default 5), REPETITIONS
# (in each, default 10), BENCHMARK_MIN_TIME (seconds per repetition, default
# 0.1), BENCH_CPUS (taskset's CPU list for the benchmark processes, default
# none: pin them to a core or two of a busy machine), CALLGRIND_OPS
# (operations counted, default 20000), BUILD_ROOT (default build: the
# presets' own folders), JOBS (default 2).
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
ctest --test-dir "$root/linux64-release" --output-on-failure -R MarkedInstructions >&2
linux=$root/linux64-release/bench
win32=$root/win32-release/bin
declare -A results=([linux]=$linux/results [win32]=$win32/results)
rm -rf "${results[@]}"
mkdir -p "${results[@]}"

pin=()
if [[ -n ${BENCH_CPUS:-} ]]; then pin=(taskset -c "$BENCH_CPUS"); fi
# Runs PROGRAM of BUILD (linux or win32) with ARGUMENTS, its JSON to OUT.
run() {
  local build=$1 program=$2 out=$3
  shift 3
  case $build in
    linux) "${pin[@]}" "$linux/$program" --benchmark_format=json "$@" >"$out" 2>/dev/null ;;
    win32) "${pin[@]}" scripts/wine-run.sh "$win32/$program.exe" --benchmark_format=json "$@" \
             >"$out" 2>/dev/null ;;
  esac
}
# Natively under WoW64, or emulated under qemu-i386 where the kernel runs no
# 32-bit code (scripts/wine-run.sh): emulated times are not the CPU's, so the
# win32 programs then run once, briefly, only to show that they run.
wine_mode=$(scripts/wine-run.sh --mode)
builds=(linux win32)
if [[ $wine_mode != native ]]; then
  builds=(linux)
  for program in prnstat_bench prnstat_module_bench; do
    run win32 "$program" "${results[win32]}/${program#prnstat_}-timed-1.json" \
      --benchmark_min_time=0.01
  done
fi
# Each program in several processes, since one process's figure moves with
# where its blocks and code happen to lie; the processes take turns, program
# by program and build by build, so that a slow spell of the machine falls on
# all alike. In each, repetitions in random order, for the same reason.
timed=(--benchmark_repetitions="${REPETITIONS:-10}" --benchmark_enable_random_interleaving=true
  --benchmark_min_time="${BENCHMARK_MIN_TIME:-0.1}")
for ((process = 1; process <= ${PROCESSES:-5}; ++process)); do
  for build in "${builds[@]}"; do
    for program in prnstat_bench prnstat_module_bench; do
      run "$build" "$program" "${results[$build]}/${program#prnstat_}-timed-$process.json" \
        "${timed[@]}"
    done
  done
done
# The heap use, in a run of each program that counts it.
for build in linux win32; do
  for program in prnstat_bench prnstat_module_bench; do
    run "$build" "$program" "${results[$build]}/${program#prnstat_}-heap.json" --count_heap \
      --benchmark_min_time=0.01
  done
done

# Instructions per operation (bench/instructions.sh): linux64's counted by
# callgrind; the DLL's by a qemu plugin under the emulated Wine, whatever way
# Wine runs the tests here, as callgrind runs no Windows program. The plugin
# also counts the linux64 build under qemu-x86_64, which must agree with
# callgrind to 1% (or 2 instructions): their C runtimes may differ by an
# instruction or so, as glibc picks its string functions by the CPU it sees.
# Then llvm-mca's cycles per operation, over what the plugin traced
# (bench/mca.sh).
ops=${CALLGRIND_OPS:-20000}
operations=(floor zkr packet module-zkr module-packet)
figures=()
for counter in callgrind qemu64 wine32; do
  for op in "${operations[@]}"; do
    figures+=("$counter:$op=$(BUILD_ROOT=$root bench/instructions.sh "$counter" "$op" "$ops")")
  done
done
for counter in qemu64 wine32; do
  for op in "${operations[@]}"; do
    figures+=("mca-$counter:$op=$(BUILD_ROOT=$root bench/mca.sh "$counter" "$op")")
  done
done
mca_cpu=$(bench/mca.sh --cpu)

bench/report.py "${results[linux]}" "${results[win32]}" "$wine_mode" "$mca_cpu" "${figures[@]}"
