# Where the project keeps its Wine pieces: the unpacked 32-bit Windows-side
# DLLs and the Wine prefix, both in the user's cache (never in the checkout,
# shared by every build tree). Sourced by ensure-deps.sh and wine-run.sh.
prnstat_cache=${XDG_CACHE_HOME:-$HOME/.cache}/prnstat
PRNSTAT_WINE32_ROOT=${PRNSTAT_WINE32_ROOT:-$prnstat_cache/libwine-i386}
PRNSTAT_WINE32_DLLS=$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine/i386-windows
PRNSTAT_WINEPREFIX=${PRNSTAT_WINEPREFIX:-$prnstat_cache/wineprefix}
# Wine emulated under qemu-i386, for machines that run no 32-bit code: its
# root, its own 32-bit prefix, and the probe that tells which mode a machine
# needs (ensure-deps.sh, wine-run.sh).
PRNSTAT_WINE32_EMULATED=${PRNSTAT_WINE32_EMULATED:-$prnstat_cache/wine32-emulated}
PRNSTAT_WINEPREFIX_EMULATED=${PRNSTAT_WINEPREFIX_EMULATED:-$prnstat_cache/wineprefix-emulated}
PRNSTAT_WINE_PROBE=$prnstat_cache/wine-probe.exe
PRNSTAT_WINE_MODE_FILE=$prnstat_cache/wine-mode
unset prnstat_cache
