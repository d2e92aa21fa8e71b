#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need, when any is missing.
# Quick when everything is present.
set -euo pipefail

packages=(
  cmake ninja-build g++ g++-multilib   # linux64 and linux32 builds
  qemu-user                            # runs the linux32 tests
  g++-mingw-w64-i686 binutils-mingw-w64-i686  # the win32 DLL
  googletest                           # test framework, built from source
  python3-pefile binutils              # checks of the DLL image and the exports
  valgrind                             # memcheck of the linux64 tests
  clang libclang-rt-14-dev             # libFuzzer targets with ASan and UBSan
  libcli11-dev nlohmann-json3-dev      # statusdump's arguments and JSON
  libbenchmark-dev libsodium-dev pkg-config  # the benchmark suite and its peer
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
