#!/usr/bin/env bash
# Prints the instructions one operation takes: the count for N operations of
# prnstat_instructions less the count for none, over N.
#   bench/instructions.sh COUNTER floor|zkr|packet|module-zkr|module-packet N
# floor, zkr and packet are the rounds of the module as a host loads it
# (prnstat_instructions); module-zkr and module-packet the create and delete
# of prnstat_module_instructions, the module's objects with a block made
# beforehand: the module's own work, without the heap.
# COUNTER is how, and which build, is counted:
#   callgrind  linux64-release under valgrind's callgrind;
#   qemu64     linux64-release under qemu-x86_64 with the marker plugin
#              (marked_instructions.cpp), which should agree with callgrind;
#   wine32     win32-release, prnstat.dll included, under the emulated Wine
#              (qemu-i386) with the marker plugin. callgrind cannot count it:
#              it runs no Windows program, and a kernel without 32-bit code
#              runs no 32-bit valgrind.
# The build counted must be there (and the plugin, for qemu64 and wine32). Environment: BUILD_ROOT (default build, taken
# from the project's root); TRACE, for qemu64 and wine32: a file to which the
# run of N operations also writes the plugin's trace (marked_instructions.cpp),
# whose second window holds the N operations (bench/mca.sh reads it).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: $0 callgrind|qemu64|wine32 floor|zkr|packet|module-zkr|module-packet N (N > 0)"
if [[ $# -ne 3 || ! $1 =~ ^(callgrind|qemu64|wine32)$ ||
      ! $2 =~ ^(floor|zkr|packet|module-zkr|module-packet)$ || ! $3 =~ ^[1-9][0-9]*$ ]]; then
  echo "$usage" >&2
  exit 2
fi
counter=$1 operation=$2 n=$3
program=prnstat_instructions
if [[ $operation == module-* ]]; then program=prnstat_module_instructions operation=${operation#module-}; fi
root=${BUILD_ROOT:-build}
linux=$root/linux64-release/bench
win32=$root/win32-release/bin
if [[ $counter != callgrind ]]; then plugin=$(realpath "$linux/libprnstat_marked_instructions.so"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counts `operation` run $1 times; sets `counted`. Each run counts two
# windows (or two calls for callgrind): the program's first round, which does
# the lazy set-up in every run alike, and the measured loop.
count() {
  local log=$work/log out=$work/out traced=""
  rm -f "$out"
  if [[ -n ${TRACE:-} && $1 != 0 ]]; then traced=",trace=$TRACE"; fi
  case $counter in
    callgrind)
      valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='Measure*' \
        "$linux/$program" "$operation" "$1" >"$log" 2>&1 || fail "$1"
      sed -n 's/.*Collected : \([0-9]*\).*/instructions \1 windows 2/p' "$log" >"$out" ;;
    qemu64)
      QEMU_PLUGIN="file=$plugin,out=$out$traced" \
        qemu-x86_64 "$linux/$program" "$operation" "$1" >"$log" 2>&1 || fail "$1" ;;
    wine32)
      QEMU_PLUGIN="file=$plugin,out=$out$traced" PRNSTAT_WINE_MODE=emulated \
        scripts/wine-run.sh "$win32/$program.exe" "$operation" "$1" >"$log" 2>&1 ||
        fail "$1" ;;
  esac
  # One line, from the one process that ran the operation, with both windows.
  if [[ ! -f $out || $(wc -l <"$out") -ne 1 ]] || ! grep -qx 'instructions [0-9]* windows 2' "$out"; then
    fail "$1"
  fi
  counted=$(cut -d' ' -f2 "$out")
}

fail() {
  echo "$0: $counter gave no single count of two windows for $operation $1:" >&2
  cat "$work/out" "$work/log" >&2 2>/dev/null || true
  exit 1
}

count "$n"
with=$counted
count 0
echo $(((with - counted) / n))
