#!/usr/bin/env bash
# Builds the release preset, runs the benchmark suite and prints, for each
# benchmark, its time per operation, its ratio to BM_Floor and its heap use;
# then the instructions per operation of the floor and of both decoders,
# counted by callgrind (stable on a busy machine).
# Environment: REPETITIONS (default 5), CALLGRIND_OPS (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

cmake --preset linux64-release >/dev/null
cmake --build --preset linux64-release >/dev/null
out=build/linux64-release/bench

"$out/prnstat_bench" --benchmark_format=json --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true >"$out/results.json" 2>/dev/null

python3 - "$out/results.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))
rows = {}
for b in results["benchmarks"]:
    if b.get("aggregate_name") == "median":
        rows[b["run_name"]] = b
floor = rows["BM_Floor"]["cpu_time"]
print(f"{'benchmark':<18} {'ns/op':>9} {'x floor':>8} {'allocs/op':>10} {'frees/op':>9}")
for name, b in rows.items():
    allocs = b.get("allocs_per_op")
    frees = b.get("frees_per_op")
    heap = f"{allocs:>10.2f} {frees:>9.2f}" if allocs is not None else f"{'-':>10} {'-':>9}"
    print(f"{name:<18} {b['cpu_time']:>9.1f} {b['cpu_time'] / floor:>8.2f} {heap}")
print("(median CPU time of the repetitions)")
PY

echo
echo "instructions per operation (callgrind):"
ops=${CALLGRIND_OPS:-20000}
collected() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='Measure*' \
    "$out/prnstat_instructions" "$1" "$2" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
for op in floor zkr packet; do
  with=$(collected "$op" "$ops")
  without=$(collected "$op" 0)
  printf '  %-7s %6d\n' "$op" $(((with - without) / ops))
done
