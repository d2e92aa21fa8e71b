# Sourced: PRNSTAT_LLVM_VERSION, the LLVM release of the Windows build as its
# toolchain file names it, and PRNSTAT_LLVM_BIN, the folder of its tools.
PRNSTAT_LLVM_VERSION=$(sed -n 's/^set(PRNSTAT_LLVM_VERSION \([0-9][0-9]*\))$/\1/p' \
  "$(dirname "${BASH_SOURCE[0]}")/../cmake/mingw32.cmake")
[[ -n $PRNSTAT_LLVM_VERSION ]] || { echo "cmake/mingw32.cmake names no PRNSTAT_LLVM_VERSION" >&2; exit 1; }
PRNSTAT_LLVM_BIN=/usr/lib/llvm-$PRNSTAT_LLVM_VERSION/bin
