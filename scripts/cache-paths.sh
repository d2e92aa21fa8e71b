# shellcheck shell=bash
# Where the project keeps what its set-up scripts unpack or make: in the
# user's cache (XDG_CACHE_HOME, else ~/.cache), never in the checkout, shared
# by every build tree. Sourced by the set-up scripts, wine-run.sh and
# bench/CMakeLists.txt's caller; each path can be set from outside.
prnstat_cache=${XDG_CACHE_HOME:-$HOME/.cache}/prnstat
# The output of apt-get and dpkg that the set-up scripts run
# (scripts/setup/apt.sh), appended run after run.
PRNSTAT_APT_LOG=${PRNSTAT_APT_LOG:-$prnstat_cache/apt.log}
# Wine (scripts/setup/wine.sh): the unpacked 32-bit Windows-side DLLs and the
# prefix of Debian's 64-bit Wine in WoW64 mode.
PRNSTAT_WINE32_ROOT=${PRNSTAT_WINE32_ROOT:-$prnstat_cache/libwine-i386}
PRNSTAT_WINE32_DLLS=$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine/i386-windows
PRNSTAT_WINEPREFIX=${PRNSTAT_WINEPREFIX:-$prnstat_cache/wineprefix}
# Wine emulated under qemu-i386, for machines that run no 32-bit code: its
# root and its own 32-bit prefix; the probe that tells which mode a machine
# needs, and the mode found for this boot.
PRNSTAT_WINE32_EMULATED=${PRNSTAT_WINE32_EMULATED:-$prnstat_cache/wine32-emulated}
PRNSTAT_WINEPREFIX_EMULATED=${PRNSTAT_WINEPREFIX_EMULATED:-$prnstat_cache/wineprefix-emulated}
# x64 programs on such machines: 64-bit Wine alone, in a prefix of its own.
PRNSTAT_WINEPREFIX64=${PRNSTAT_WINEPREFIX64:-$prnstat_cache/wineprefix64}
PRNSTAT_WINE_PROBE=$prnstat_cache/wine-probe.exe
PRNSTAT_WINE_MODE_FILE=$prnstat_cache/wine-mode
# Debian's source of Google Benchmark, built with mingw for the win32
# benchmark suite (scripts/setup/benchmark-source.sh).
PRNSTAT_BENCHMARK_SRC=${PRNSTAT_BENCHMARK_SRC:-$prnstat_cache/benchmark-src}
# qemu's plugin header, for the instruction-counting plugin
# (scripts/setup/qemu-plugin-header.sh).
PRNSTAT_QEMU_PLUGIN_INCLUDE=${PRNSTAT_QEMU_PLUGIN_INCLUDE:-$prnstat_cache/qemu-plugin-include}
unset prnstat_cache
