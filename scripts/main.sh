#!/usr/bin/env bash
# The main job: builds what it shows and nothing else: prnstat.dll (x86 and
# x64), statusdump for Linux and as statusdump.exe, the SDK archive and the
# source archive (no test, no benchmark).
# Then statusdump shows what the module makes of each sample reply and the
# model's tables, writes a page for each sample into build/linux64/pages (and
# says where to open them), and statusdump.exe decodes the samples through
# prnstat.dll under Wine, as a Windows host runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup/packages.sh main
scripts/setup/wine.sh

echo "== build linux64: statusdump"
cmake --preset linux64 >/dev/null
cmake --build --preset linux64 --target statusdump
echo "== build win64: what the SDK ships for x64 (prnstat.dll, the checked prnstat.dll, the import libraries, statusdump.exe)"
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target prnstat_sdk
echo "== build win32: what the SDK ships for x86 (the same)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target prnstat_sdk

echo
for dll in build/win32/bin/prnstat.dll build/win64/bin/prnstat.dll; do
  echo "Built $dll: $(stat -c %s "$dll") bytes (with statusdump.exe beside it)"
done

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

# A page to look at for each sample (statusdump explain --html).
pages=build/linux64/pages
mkdir -p "$pages"
echo
echo "== statusdump explain --html: one page for each sample"
for sample in samples/*.zkr samples/*.packet samples/*.hex; do
  hex=()
  if [[ $sample == *.hex ]]; then hex=(--hex); fi
  "$statusdump" explain --html "${hex[@]}" "$sample" >"$pages/$(basename "$sample").html"
  echo "file://$PWD/$pages/$(basename "$sample").html"
done

# The release: the host SDK's archive, from what was just built, and the
# source archive of the same version, which REPRODUCING.md rebuilds the DLL from.
version=$(sed -n 's/^#define PRNSTAT_VERSION_STRING "\(.*\)"/\1/p' include/prnstat.h)
echo
echo "== cpack --preset win32"
cpack --preset win32 >/dev/null
archive=build/win32/prnstat-$version-win32.zip
echo "$archive:"
cmake -E tar tf "$archive"
echo
echo "== cpack --preset win32-source"
cpack --preset win32-source >/dev/null
echo "build/win32/prnstat-$version-source.zip: $(cmake -E tar tf "build/win32/prnstat-$version-source.zip" | wc -l) files"

echo
echo "== statusdump.exe decode samples/*.zkr samples/*.packet (prnstat.dll under Wine)"
scripts/wine-run.sh build/win32/bin/statusdump.exe decode samples/*.zkr samples/*.packet
echo
echo "== statusdump.exe for x64 decode samples/paper-jam.zkr (the x64 prnstat.dll under 64-bit Wine)"
scripts/wine-run.sh build/win64/bin/statusdump.exe decode samples/paper-jam.zkr
