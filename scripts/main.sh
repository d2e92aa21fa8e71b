#!/usr/bin/env bash
# The main job: builds the module for all three targets, shows the DLL, then
# lets statusdump show what the module makes of each sample reply and the
# model's tables, and ends with the Windows build doing the same under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-deps.sh

for preset in linux64 linux32 win32; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

dll=build/win32/bin/prnstat.dll
echo
echo "Built $dll: $(stat -c %s "$dll") bytes (with statusdump.exe beside it)"

statusdump=build/linux64/tools/statusdump/statusdump
echo
echo "== statusdump decode samples/*.zkr samples/*.packet"
"$statusdump" decode samples/*.zkr samples/*.packet
echo
echo "== statusdump decode --hex samples/ready-full.zkr.hex"
"$statusdump" decode --hex samples/ready-full.zkr.hex
echo
echo "== statusdump tables"
"$statusdump" tables

# The release archive of the host SDK.
echo
echo "== cpack --preset win32"
cpack --preset win32 >/dev/null
archive=build/win32/prnstat-$(sed -n 's/^#define PRNSTAT_VERSION_STRING "\(.*\)"/\1/p' include/prnstat.h)-win32.zip
echo "$archive:"
cmake -E tar tf "$archive"

# The product at work: statusdump.exe decoding through prnstat.dll, run by
# Wine as a Windows host runs it.
echo
echo "== statusdump.exe decode samples/*.zkr samples/*.packet (prnstat.dll under Wine)"
scripts/wine-run.sh build/win32/bin/statusdump.exe decode samples/*.zkr samples/*.packet
