# Where the project keeps its Wine pieces: the unpacked 32-bit Windows-side
# DLLs and the Wine prefix, both in the user's cache (never in the checkout,
# shared by every build tree). Sourced by ensure-deps.sh and wine-run.sh.
prnstat_cache=${XDG_CACHE_HOME:-$HOME/.cache}/prnstat
PRNSTAT_WINE32_ROOT=${PRNSTAT_WINE32_ROOT:-$prnstat_cache/libwine-i386}
PRNSTAT_WINE32_DLLS=$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine/i386-windows
PRNSTAT_WINEPREFIX=${PRNSTAT_WINEPREFIX:-$prnstat_cache/wineprefix}
unset prnstat_cache
