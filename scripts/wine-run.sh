#!/usr/bin/env bash
# Runs a 32-bit or 64-bit Windows program under Wine:
#   scripts/wine-run.sh program.exe [arguments...]
# The win32 and win64 builds' test runner (CMAKE_CROSSCOMPILING_EMULATOR).
# Exit code, arguments, standard input, output and error pass through.
# WINEDEBUG is kept when the caller sets it; otherwise Wine's own messages are
# off.
#
# The program's PE header says which Wine runs it. An x64 program (machine
# 0x8664) always runs under Debian's 64-bit Wine, directly on the CPU, on
# every x86-64 kernel: in the prefix of the native way below where that is
# the way here, else in a 64-bit prefix of its own. An x86 program (0x14c),
# or anything that is not a PE file, takes one of two ways, chosen once per
# boot of the machine (PRNSTAT_WINE_MODE sets one):
#   native    Debian's 64-bit Wine in its WoW64 mode: the program's code runs
#             directly on the CPU. Needs a kernel that runs 32-bit code.
#   emulated  the 32-bit Wine under qemu-i386, for kernels that run no 32-bit
#             code: the same Windows-side DLLs, with the CPU emulated. Slower,
#             and its times are not the CPU's.
# `scripts/wine-run.sh --mode` prints the way this machine takes for x86
# programs, once the probe has run and that way's prefix is made (scripts/setup/wine.sh does
# this, so that the first programs, test discovery among them, start at
# once); `--probe` only finds the way, before the emulated Wine is set up.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/cache-paths.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
fail() {
  echo "wine-run: $*" >&2
  echo "wine-run: scripts/setup/wine.sh sets Wine up" >&2
  exit 127
}
[[ -x $wine && -x $wineserver ]] || fail "64-bit Wine is missing ($wine)"
# Without the 32-bit DLLs a 32-bit program may end at once with exit code 0,
# which would pass for success; refuse to run instead.
[[ -f $PRNSTAT_WINE32_DLLS/ntdll.dll ]] || fail "the 32-bit Wine DLLs are missing ($PRNSTAT_WINE32_DLLS)"
(($# > 0)) || { echo "usage: wine-run.sh PROGRAM.exe [ARGUMENTS...] | --mode | --probe" >&2; exit 2; }

export WINEDEBUG=${WINEDEBUG:--all}
# Without Wine's debugger: a program that faults or whose import is missing
# ends at once with its status, as on Windows with no debugger to attach,
# instead of waiting on a debugger that may never end.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winedbg.exe=d;mscoree,mshtml=}

# Sets up the environment of one mode.
use_native() {
  export WINEDLLPATH=$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine
  export WINEPREFIX=$PRNSTAT_WINEPREFIX
  unset WINEARCH WINELOADERNOEXEC PRNSTAT_WINE_EMULATED
  run=("$wine")
}
use_emulated() {
  local root=$PRNSTAT_WINE32_EMULATED
  [[ -x $root/usr/lib/wine/wine-preloader ]] || fail "the emulated 32-bit Wine is missing ($root)"
  unset WINEDLLPATH
  export WINEPREFIX=$PRNSTAT_WINEPREFIX_EMULATED
  export WINEARCH=win32
  # The process is started already; Wine would start it again through its
  # preloader.
  export WINELOADERNOEXEC=1
  # Seen by the programs too: tests of threads running side by side skip
  # (tests/support/side_by_side_threads.h).
  export PRNSTAT_WINE_EMULATED=1
  run=(qemu-i386 -L "$root" "$root/usr/lib/wine/wine")
}
# x64 programs where the native way is not this machine's: 64-bit Wine alone,
# in a 64-bit prefix that needs nothing of the 32-bit Wine.
use_x64_alone() {
  unset WINEDLLPATH WINELOADERNOEXEC PRNSTAT_WINE_EMULATED
  export WINEPREFIX=$PRNSTAT_WINEPREFIX64
  export WINEARCH=win64
  run=("$wine")
}

# The machine type of PE file $1 (its COFF header's first field), in lower-case
# hex: 8664 for x64, 14c for x86; nothing for a file that is not a PE image.
pe_machine() {
  local lfanew signature
  [[ -f $1 && -r $1 ]] || return 0
  lfanew=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [[ -n $lfanew ]] || return 0
  signature=$(od -An -tx1 -j"$lfanew" -N4 "$1" 2>/dev/null | tr -d ' ')
  [[ $signature == 50450000 ]] || return 0
  od -An -tx2 -j$((lfanew + 4)) -N2 "$1" | tr -d ' ' | sed 's/^0*//'
}

# Makes the current mode's prefix once, on first use, under a lock so that
# parallel tests wait for it; a prefix left half-made by an interrupted run is
# made again.
ensure_prefix() {
  local ready=$WINEPREFIX/.prnstat-ready
  [[ -f $ready ]] && return
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  # Emulated, wineboot now and then hangs for good; each attempt has a time
  # limit, and one that runs out is ended with its server and tried again.
  local attempt
  for attempt in 1 2 3; do
    [[ -f $ready ]] && break
    rm -rf "$WINEPREFIX"
    if WINEDEBUG=-all timeout 240 "${run[@]}" wineboot -i </dev/null >/dev/null 2>&1 &&
      timeout 120 "$wineserver" -w; then
      touch "$ready"
    else
      "$wineserver" -k 2>/dev/null || true
    fi
  done
  [[ -f $ready ]] || fail "wineboot could not make $WINEPREFIX"
  flock -u 9
  exec 9>&-
}

# The mode: the caller's, or the one found for this boot, or found now by
# running the probe natively (once per boot, under a lock).
mode=${PRNSTAT_WINE_MODE:-}
if [[ -z $mode ]]; then
  boot=$(cat /proc/sys/kernel/random/boot_id)
  found_boot="" found_mode=""
  if [[ -f $PRNSTAT_WINE_MODE_FILE ]]; then read -r found_boot found_mode <"$PRNSTAT_WINE_MODE_FILE"; fi
  if [[ $found_boot == "$boot" ]]; then
    mode=$found_mode
  else
    [[ -f $PRNSTAT_WINE_PROBE ]] || fail "the probe program is missing ($PRNSTAT_WINE_PROBE)"
    mkdir -p "$(dirname "$PRNSTAT_WINE_MODE_FILE")"
    exec 8>"$PRNSTAT_WINE_MODE_FILE.lock"
    flock 8
    if [[ -f $PRNSTAT_WINE_MODE_FILE ]]; then read -r found_boot found_mode <"$PRNSTAT_WINE_MODE_FILE"; fi
    if [[ $found_boot == "$boot" ]]; then
      mode=$found_mode
    else
      (
        use_native
        ensure_prefix
        [[ $(timeout 120 "${run[@]}" "$PRNSTAT_WINE_PROBE" 2>/dev/null | tr -d '\r') == \
          prnstat-wine-probe ]]
      ) && mode=native || mode=emulated
      echo "$boot $mode" >"$PRNSTAT_WINE_MODE_FILE"
    fi
    flock -u 8
    exec 8>&-
  fi
fi
if [[ $1 == --probe ]]; then
  echo "$mode"
  exit 0
fi
case $mode in
  native | emulated) ;;
  *) fail "PRNSTAT_WINE_MODE is '$mode': native or emulated" ;;
esac
# The way of this program: x64 ones by their own, x86 ones by the mode.
way=$mode
if [[ $1 != --mode && $(pe_machine "$1") == 8664 ]]; then
  way=x64
  if [[ $mode == emulated ]]; then way=x64-alone; fi
fi
case $way in
  native | x64) use_native ;;
  emulated) use_emulated ;;
  x64-alone) use_x64_alone ;;
esac
ensure_prefix
if [[ $1 == --mode ]]; then
  echo "$mode"
  exit 0
fi
# One server for a run of programs, kept 30 s after the last one ends: Wine
# takes its time (seconds, emulated) to start its own background processes
# anew for each server, and a program that starts while a server shuts down
# now and then fails to start at all ("Application could not be started").
# Those processes are started here first, with nothing of the caller's, under
# a lock that later programs wait on. Now and then the emulated boot hangs
# for good, and every program after it would wait on it: each attempt has a
# time limit, and one that runs out is ended with its server and tried again.
exec 9>"$WINEPREFIX.server.lock"
flock 9
attempt=1
while "$wineserver" -p30 </dev/null >/dev/null 2>&1 9>&-; do
  timeout 150 "${run[@]}" wineboot </dev/null >/dev/null 2>&1 9>&- && break
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  ((attempt++ < 3)) || fail "wineboot could not start a server for $WINEPREFIX"
done
flock -u 9
exec 9>&-
# The program writes to files, which are handed on when it ends, not to the
# caller's own output: a program that finds no server (one shutting down just
# then) starts one of its own, and that server's background processes would
# inherit the caller's pipes and hold them open for as long as they live, so
# that a caller reading them to their end (ctest, Python's subprocess) would
# wait that long. A caller that kills this script at a time limit ends the
# program with it (its parent-death signal).
output=$(mktemp) errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
status=0
setpriv --pdeathsig KILL -- "${run[@]}" "$@" >"$output" 2>"$errors" || status=$?
cat "$output"
if [[ $way == emulated ]]; then
  # The emulated Wine has no font library and says so on standard error;
  # those four lines are dropped, the program's own output is left as it is.
  grep -v -x -F -e 'Wine cannot find the FreeType font library.  To enable Wine to' \
    -e 'use TrueType fonts please install a version of FreeType greater than' \
    -e 'or equal to 2.0.5.' -e 'http://www.freetype.org' "$errors" >&2 || true
else
  cat "$errors" >&2
fi
exit "$status"
