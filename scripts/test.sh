#!/usr/bin/env bash
# All tests: builds the three presets with warnings as errors, then runs the
# linux64 tests, the same under AddressSanitizer and UndefinedBehaviorSanitizer,
# the linux32 tests under qemu-i386, and the checks of the win32 DLL image.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

export PRNSTAT_WERROR=ON

for preset in linux64 linux64-asan linux32 win32; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

for preset in linux64 linux64-asan linux32 win32; do
  echo "== test $preset"
  ctest --preset "$preset"
done
