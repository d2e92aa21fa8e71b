#!/usr/bin/env bash
# Builds prnstat.dll and the checked prnstat.dll twice, from the same sources
# in two different build folders, and compares the bytes: no build time and
# no build path may reach either DLL or its symbols (prnstat.pdb beside it).
# Usage: check_reproducible.sh SOURCE_DIR [TOOLCHAIN_FILE]
# (the toolchain file of the build to repeat: cmake/mingw32.cmake unless given)
set -euo pipefail
source_dir=$1
toolchain=${2:-$source_dir/cmake/mingw32.cmake}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for tree in first second-build-folder; do
  cmake -S "$source_dir" -B "$scratch/$tree" -G Ninja \
    --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DPRNSTAT_BUILD_TESTS=OFF >/dev/null
  cmake --build "$scratch/$tree" --target prnstat prnstat_checked >/dev/null
done
status=0
for file in prnstat.dll prnstat.pdb checked/prnstat.dll checked/prnstat.pdb; do
  if cmp "$scratch/first/bin/$file" "$scratch/second-build-folder/bin/$file"; then
    echo "$file: identical, sha256 $(sha256sum <"$scratch/first/bin/$file" | cut -d' ' -f1)"
  else
    echo "$file: the two builds differ"
    status=1
  fi
done
exit $status
