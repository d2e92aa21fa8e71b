#!/usr/bin/env bash
# Installs the Debian packages of one or more purposes, those missing only;
# quick when all are there.
#   scripts/setup/packages.sh main|test|bench...
#     main   the main job: the DLL, statusdump (Linux and .exe), the SDK archive,
#            and Wine to run statusdump.exe (under qemu-i386 where the kernel
#            runs no 32-bit code)
#     test   everything the test command builds and runs, the main job's too
#     bench  what bench/run.sh measures with, beyond the test command's
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/cache-paths.sh
source scripts/setup/apt.sh

source scripts/llvm-bin.sh
llvm=$PRNSTAT_LLVM_VERSION
main=(
  cmake ninja-build g++                       # linux64 statusdump
  clang                                       # its FuzzedDataProvider.h, for the linux64 fuzz replays
  "clang-$llvm" "lld-$llvm"                   # prnstat.dll, statusdump.exe and their PDBs
  g++-mingw-w64-i686 binutils-mingw-w64-i686  # their headers, C runtime and libstdc++
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64  # the same for the x64 DLL (win64)
  "llvm-$llvm"                                # prnstat.lib (llvm-dlltool), llvm-objcopy; llvm-pdbutil;
                                              # llvm-mca and llvm-mc for the benchmarks' cycle estimates
  "libclang-rt-$llvm-dev"                     # FuzzedDataProvider.h, for the win32 fuzz replays
  python3                                     # the SDK archive
  libcli11-dev nlohmann-json3-dev             # statusdump's arguments and JSON
  wine64                                      # runs statusdump.exe (WoW64 mode)
  qemu-user g++-multilib                      # Wine emulated, where it must be
)
test=(
  "${main[@]}"
  googletest                                  # test framework, built from source
  python3-pefile binutils                     # checks of the DLL image and the exports
  valgrind                                    # memcheck; instruction budgets (callgrind)
  libclang-rt-14-dev                          # libFuzzer targets with ASan and UBSan
  libclang-common-14-dev                      # FuzzedDataProvider.h, for every fuzz target
  libbenchmark-dev libsodium-dev pkg-config   # the benchmark suites, built to keep compiling
  dpkg-dev                                    # unpacks Google Benchmark's source (apt-get source)
  chromium fonts-dejavu-core                  # statusdump's HTML page in a headless browser,
  chromium-driver python3-selenium            # driven through WebDriver
)
bench=(
  "${test[@]}"
  xz-utils                                    # qemu's source tarball, for its plugin header
)

(($# > 0)) || { echo "usage: $0 main|test|bench..." >&2; exit 2; }
# What each purpose is for, as the one line of the install says it.
declare -A purpose_text=(
  [main]="the main job (prnstat.dll, statusdump, the SDK archive, Wine)"
  [test]="the test command (the main job's, test frameworks, sanitizers, valgrind, a browser)"
  [bench]="the benchmarks (the test command's, qemu's source)"
)
wanted=()
for purpose in "$@"; do
  case $purpose in
    main) wanted+=("${main[@]}") ;;
    test) wanted+=("${test[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    *) echo "$0: unknown purpose '$purpose' (main, test or bench)" >&2; exit 2 ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} > 0)); then
  purposes=""
  for purpose in "$@"; do purposes+="${purposes:+ and }${purpose_text[$purpose]}"; done
  noun=packages
  if ((${#missing[@]} == 1)); then noun=package; fi
  echo "Installing ${#missing[@]} Debian $noun for $purposes: ${missing[*]} (apt-get's output: $PRNSTAT_APT_LOG)"
  apt_logged $prnstat_sudo apt-get update
  apt_logged $prnstat_sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
