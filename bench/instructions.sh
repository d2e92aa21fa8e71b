#!/usr/bin/env bash
# Prints the instructions one operation takes: the count for N operations of
# prnstat_instructions less the count for none, over N.
#   bench/instructions.sh COUNTER floor|zkr|packet N
# COUNTER is how, and which build, is counted:
#   callgrind  linux64-release under valgrind's callgrind;
#   qemu64     linux64-release under qemu-x86_64 with the marker plugin
#              (marked_instructions.cpp), which must agree with callgrind;
#   wine32     win32-release, prnstat.dll included, under the emulated Wine
#              (qemu-i386) with the marker plugin: callgrind runs no 32-bit code.
# Both presets must be built. Environment: BUILD_ROOT (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -ne 3 ]]; then
  echo "usage: $0 callgrind|qemu64|wine32 floor|zkr|packet N" >&2
  exit 2
fi
counter=$1 operation=$2 n=$3
root=${BUILD_ROOT:-build}
linux=$root/linux64-release/bench
win32=$root/win32-release/bin
plugin=$(realpath "$linux/libprnstat_marked_instructions.so")

count() {
  local out
  out=$(mktemp)
  case $counter in
    callgrind)
      valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='Measure*' \
        "$linux/prnstat_instructions" "$operation" "$1" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/instructions \1/p' >"$out" ;;
    qemu64)
      QEMU_PLUGIN="file=$plugin,out=$out" qemu-x86_64 "$linux/prnstat_instructions" \
        "$operation" "$1" ;;
    wine32)
      QEMU_PLUGIN="file=$plugin,out=$out" PRNSTAT_WINE_MODE=emulated \
        scripts/wine-run.sh "$win32/prnstat_instructions.exe" "$operation" "$1" >/dev/null ;;
    *)
      echo "$0: no counter $counter" >&2
      exit 2 ;;
  esac
  # One line from the one process that ran the operation.
  if [[ $(grep -c '^instructions [0-9]' "$out") -ne 1 ]]; then
    echo "$0: $counter gave no single count for $operation $1:" >&2
    cat "$out" >&2
    rm -f "$out"
    exit 1
  fi
  sed -n 's/^instructions \([0-9]*\).*/\1/p' "$out"
  rm -f "$out"
}

with=$(count "$n")
without=$(count 0)
echo $(((with - without) / n))
