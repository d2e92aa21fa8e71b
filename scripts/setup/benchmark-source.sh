#!/usr/bin/env bash
# Google Benchmark's source, for the win32 benchmark suite: Debian ships the
# library for Linux only, so its Debian source package (the very version of
# libbenchmark-dev, with Debian's patches applied) is unpacked into the cache
# (PRNSTAT_BENCHMARK_SRC) and built with the mingw toolchain by
# bench/CMakeLists.txt. Skipped when that version is there.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/cache-paths.sh
source scripts/setup/apt.sh

version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)
if [[ -f $PRNSTAT_BENCHMARK_SRC/CMakeLists.txt &&
      $(cat "$PRNSTAT_BENCHMARK_SRC/.debian-version" 2>/dev/null) == "$version" ]]; then
  exit 0
fi
ensure_source_index benchmark "$version"
work=$(download_folder)
trap 'rm -rf "$work"' EXIT
echo "Unpacking the Debian source of benchmark $version into $PRNSTAT_BENCHMARK_SRC"
(cd "$work" && apt_logged apt-get source "benchmark=$version")
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*')
test -f "$unpacked/CMakeLists.txt"
echo "$version" >"$unpacked/.debian-version"
rm -rf "$PRNSTAT_BENCHMARK_SRC"
mkdir -p "$(dirname "$PRNSTAT_BENCHMARK_SRC")"
mv "$unpacked" "$PRNSTAT_BENCHMARK_SRC"
