#!/usr/bin/env bash
# Estimates the cycles one operation takes on this machine's CPU, from the
# code the build generated: llvm-mca (of the Windows build's LLVM) over the instructions the operation
# ran, in the order they ran, traced by the qemu plugin (bench/instructions.sh
# with TRACE). A figure where no time can be taken (Wine emulated) and a
# second one beside the times where it can.
#   bench/mca.sh qemu64|wine32 OPERATION
#   bench/mca.sh --cpu     (prints the CPU it models)
# OPERATION as for bench/instructions.sh; qemu64 traces linux64-release,
# wine32 the win32-release build (prnstat.dll) under the emulated Wine.
# Prints the cycles per operation: llvm-mca's total cycles for 100 rounds of
# the trace, back to back as the benchmarks run them, over 100. A call is
# taken as its push and jump (the callee's instructions follow it in the
# trace); branches are taken as predicted, and memory as in the first-level
# cache. Environment: BUILD_ROOT as for bench/instructions.sh; MCA_CPU, the
# CPU modelled (default: the host's, as llvm-mca names it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/llvm-bin.sh
cpu=${MCA_CPU:-$("$PRNSTAT_LLVM_BIN/llvm-mca" --version | sed -n 's/^ *Host CPU: *//p')}
if [[ $# -eq 1 && $1 == --cpu ]]; then
  echo "$cpu"
  exit 0
fi
if [[ $# -ne 2 || ! $1 =~ ^(qemu64|wine32)$ ]]; then
  echo "usage: $0 qemu64|wine32 OPERATION | --cpu" >&2
  exit 2
fi
counter=$1 operation=$2
case $counter in
  qemu64) triple=x86_64-linux-gnu ;;
  wine32) triple=i686-w64-windows-gnu ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TRACE=$work/trace bench/instructions.sh "$counter" "$operation" 1 >/dev/null
# The second window: the program's first round comes first (instruction_count.cpp).
awk '/^window$/ { ++windows; next } windows == 1' "$work/trace" >"$work/bytes"
if [[ ! -s $work/bytes ]]; then
  echo "$0: no trace of $operation from $counter" >&2
  exit 1
fi
"$PRNSTAT_LLVM_BIN/llvm-mc" --disassemble -triple="$triple" "$work/bytes" >"$work/trace.s"
iterations=100
"$PRNSTAT_LLVM_BIN/llvm-mca" -mtriple="$triple" -mcpu="$cpu" -iterations=$iterations --call-latency=1 \
  "$work/trace.s" >"$work/mca" 2>"$work/mca.log" || { cat "$work/mca.log" >&2; exit 1; }
total=$(sed -n 's/^Total Cycles: *//p' "$work/mca")
echo $(((total + iterations / 2) / iterations))
