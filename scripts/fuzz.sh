#!/usr/bin/env bash
# Runs each libFuzzer target for a while over its seed and regression corpora.
# Usage: scripts/fuzz.sh [seconds per target, default 60]
# New inputs go to a scratch folder; the checked-in corpora are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset linux64-fuzz >/dev/null
cmake --build --preset linux64-fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in zkr packet api misuse; do
  dict=()
  if [[ -f fuzz/$target.dict ]]; then dict=(-dict="fuzz/$target.dict"); fi
  # The checked module writes a line to standard error for each misuse.
  if [[ $target == misuse ]]; then dict+=(-close_fd_mask=2); fi
  mkdir -p "$scratch/$target"
  echo "== fuzz $target for ${seconds}s"
  corpora=("fuzz/corpus/$target")
  if [[ -d fuzz/regressions/$target ]]; then corpora+=("fuzz/regressions/$target"); fi
  build/linux64-fuzz/fuzz/fuzz_$target "${dict[@]}" -max_len=512 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/$target" "${corpora[@]}" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==|SUMMARY)' || true
  # libFuzzer exits non-zero on a crash; grep above only filtered its output.
  if ls "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-* >/dev/null 2>&1; then
    echo "fuzz $target found a failing input:"; ls "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-* 2>/dev/null
    exit 1
  fi
done
