#!/usr/bin/env bash
# The main job: builds the module for all three targets and shows the DLL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

for preset in linux64 linux32 win32; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

dll=build/win32/src/prnstat.dll
echo
echo "Built $dll: $(stat -c %s "$dll") bytes"
