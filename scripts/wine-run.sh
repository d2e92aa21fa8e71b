#!/usr/bin/env bash
# Runs a 32-bit Windows program under Debian's 64-bit Wine (WoW64 mode):
#   scripts/wine-run.sh program.exe [arguments...]
# The win32 build's test runner (CMAKE_CROSSCOMPILING_EMULATOR). Exit code,
# arguments, standard input, output and error pass through. WINEDEBUG is kept
# when the caller sets it; otherwise Wine's own messages are off.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine-env.sh"

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
fail() {
  echo "wine-run: $*" >&2
  echo "wine-run: scripts/ensure-deps.sh sets Wine up" >&2
  exit 127
}
[[ -x $wine && -x $wineserver ]] || fail "64-bit Wine is missing ($wine)"
# Without the 32-bit DLLs a 32-bit program may end at once with exit code 0,
# which would pass for success; refuse to run instead.
[[ -f $PRNSTAT_WINE32_DLLS/ntdll.dll ]] || fail "the 32-bit Wine DLLs are missing ($PRNSTAT_WINE32_DLLS)"
(($# > 0)) || { echo "usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }

export WINEDLLPATH=$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine
export WINEPREFIX=$PRNSTAT_WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The prefix is made once, on first use, under a lock so that parallel tests
# wait for it; a prefix left half-made by an interrupted run is made again.
ready=$WINEPREFIX/.prnstat-ready
if [[ ! -f $ready ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f $ready ]]; then
    rm -rf "$WINEPREFIX"
    WINEDEBUG=-all "$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot could not make $WINEPREFIX"
    "$wineserver" -w
    touch "$ready"
  fi
  flock -u 9
  exec 9>&-
fi

exec "$wine" "$@"
