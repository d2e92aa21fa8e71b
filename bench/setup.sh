#!/usr/bin/env bash
# What bench/run.sh measures with, beyond what the tests need; quick when
# done: its packages, Google Benchmark's source for the win32 suite, qemu's
# plugin header for the counting plugin, and the emulated Wine, under which
# the plugin counts the DLL's instructions whatever way Wine runs here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup/packages.sh bench
scripts/setup/benchmark-source.sh
scripts/setup/qemu-plugin-header.sh
scripts/setup/wine.sh
PRNSTAT_WINE_MODE=emulated scripts/setup/wine.sh
