#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need, when any is missing,
# and sets up Wine for the win32 tests. Quick when everything is present.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ g++-multilib   # linux64 and linux32 builds
  qemu-user                            # runs the linux32 tests
  g++-mingw-w64-i686 binutils-mingw-w64-i686  # the win32 DLL
  wine64                               # runs the win32 tests (WoW64 mode)
  llvm lld                             # prnstat.lib (llvm-dlltool), MSVC-ABI hosts (lld-link)
  googletest                           # test framework, built from source
  python3-pefile binutils              # checks of the DLL image and the exports
  valgrind                             # memcheck of the linux64 tests
  clang libclang-rt-14-dev             # libFuzzer targets with ASan and UBSan
  libcli11-dev nlohmann-json3-dev      # statusdump's arguments and JSON
  libbenchmark-dev libsodium-dev pkg-config  # the benchmark suite and its peer
  dpkg-dev                             # dpkg-source, which apt-get source unpacks with
)

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

# Makes Debian's source package $1 (at version $2, if given) known to
# apt-get source: a deb-src entry beside the Debian mirror the binary packages
# come from.
ensure_source_index() {
  if apt-cache showsrc "$1" 2>/dev/null | grep -qx "Version: ${2:-.*}"; then return; fi
  local sources=/etc/apt/sources.list.d/prnstat-src.sources
  if [[ ! -f $sources ]]; then
    local mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    # shellcheck disable=SC2016 # $(REPO_URI) is apt-get's own field, not the shell's
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' \
      'Release: bookworm' 'Component: main' | head -n 1)
    echo "Adding $sources (deb-src ${mirror:=http://deb.debian.org/debian/} bookworm main)"
    {
      echo "Types: deb-src"
      echo "URIs: $mirror"
      echo "Suites: bookworm"
      echo "Components: main"
      if [[ -f $keyring ]]; then echo "Signed-By: $keyring"; fi
    } | $sudo tee "$sources" >/dev/null
  fi
  $sudo apt-get update -qq
}

# A folder apt-get can download into: it downloads as the _apt user when it
# runs as root.
download_folder() {
  local work
  work=$(mktemp -d) || return 1
  if [[ $(id -u) -eq 0 ]] && getent passwd _apt >/dev/null; then chown _apt "$work" || return 1; fi
  echo "$work"
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine: Debian's 64-bit Wine runs 32-bit Windows programs in its WoW64 mode,
# directly on the CPU, where this kernel refuses 32-bit ELF programs. It lacks
# only the 32-bit Windows-side DLLs, which the i386 libwine package carries:
# that package is unpacked into the user's cache, never installed (an
# installed wine32 brings a 32-bit ELF loader that wine64 would hand 32-bit
# programs to).
if [[ -e /usr/lib/wine/wine ]]; then
  echo "ensure-deps: /usr/lib/wine/wine (32-bit Wine) is installed; this kernel cannot run it." >&2
  echo "ensure-deps: remove wine32:i386 so that wine64 runs 32-bit programs itself." >&2
  exit 1
fi
source scripts/wine-env.sh
if [[ ! -f $PRNSTAT_WINE32_DLLS/ntdll.dll ]]; then
  version=$(dpkg-query -W -f='${Version}' libwine:amd64)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
  fi
  download=$(download_folder)
  trap 'rm -rf "$download"' EXIT
  echo "Unpacking libwine:i386 $version into $PRNSTAT_WINE32_ROOT"
  if ! (cd "$download" && apt-get download -qq "libwine:i386=$version"); then
    $sudo apt-get update -qq
    (cd "$download" && apt-get download -qq "libwine:i386=$version")
  fi
  rm -rf "$PRNSTAT_WINE32_ROOT"
  mkdir -p "$PRNSTAT_WINE32_ROOT"
  dpkg-deb -x "$download"/libwine_*_i386.deb "$PRNSTAT_WINE32_ROOT"
  test -f "$PRNSTAT_WINE32_DLLS/ntdll.dll"
  rm -rf "$download"
fi

# Wine emulated: where the kernel runs no 32-bit code at all (it refuses the
# 32-bit code segment, which WoW64 needs as much as a 32-bit ELF program does),
# wine-run.sh runs the 32-bit Wine itself under qemu-i386. Its pieces are
# unpacked beside the others, never installed: the 32-bit loader (wine32) and
# the 32-bit C runtime, in a root of their own that qemu-i386 looks in first
# (-L), with the i386 libwine above. The root also gets a small preloaded
# library (scripts/wine/map_noreplace.c, built here), the 64-bit wineserver
# (the 32-bit loader starts the server beside itself; both speak the same
# protocol) and a `wine-preloader` that runs a new Wine process under
# qemu-i386 (Wine starts every process through the preloader beside its
# loader; the kernel cannot run the loader itself). Set up on every machine,
# so that PRNSTAT_WINE_MODE=emulated works anywhere.
# No font library: FreeType under qemu-i386 faults where Wine cannot tell
# why, and Wine's desktop process then fails over and over. Wine runs without
# it and says so on standard error (wine-run.sh drops those lines).
emulated_packages=("wine32:i386=$(dpkg-query -W -f='${Version}' libwine:amd64)"
  libc6:i386 libgcc-s1:i386)
# Made again when the packages or this recipe change.
emulated_stamp="${emulated_packages[*]} $(cat scripts/ensure-deps.sh scripts/wine/map_noreplace.c | sha256sum)"
if [[ $(cat "$PRNSTAT_WINE32_EMULATED/.prnstat-stamp" 2>/dev/null) != "$emulated_stamp" ]]; then
  echo "Unpacking the emulated 32-bit Wine into $PRNSTAT_WINE32_EMULATED"
  download=$(download_folder)
  trap 'rm -rf "$download"' EXIT
  if ! (cd "$download" && apt-get download -qq "${emulated_packages[@]}"); then
    $sudo apt-get update -qq
    (cd "$download" && apt-get download -qq "${emulated_packages[@]}")
  fi
  rm -rf "$PRNSTAT_WINE32_EMULATED"
  mkdir -p "$PRNSTAT_WINE32_EMULATED"
  for deb in "$download"/*.deb; do dpkg-deb -x "$deb" "$PRNSTAT_WINE32_EMULATED"; done
  root=$PRNSTAT_WINE32_EMULATED
  # Wine's Windows-side DLLs, linked one by one, with zlib1.dll, which user32
  # loads, from the 64-bit Wine's i386 folder. Its Unix-side libraries are
  # copied: Wine looks for the DLLs beside the real place of its ntdll.so.
  wine_libs=$root/usr/lib/i386-linux-gnu/wine
  mkdir -p "$wine_libs"
  cp -r "$PRNSTAT_WINE32_ROOT/usr/lib/i386-linux-gnu/wine/i386-unix" "$wine_libs/"
  cp -rs "$PRNSTAT_WINE32_DLLS" "$wine_libs/"
  ln -s /usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll \
    "$wine_libs/i386-windows/zlib1.dll"
  ln -s /usr/share/wine "$root/usr/share/wine"  # found from the loader's own place
  ln -sf /usr/lib/wine/wineserver64 "$root/usr/lib/wine/wineserver"
  # The root's own library cache, so that the root's C runtime is the one
  # found, beside its own ld.so.
  echo 'include /etc/ld.so.conf.d/*.conf' >"$root/etc/ld.so.conf"
  ldconfig -r "$root"
  gcc -m32 -O2 -Wall -Wextra -Werror -shared -fPIC -o "$root/usr/lib/prnstat-map-noreplace.so" \
    scripts/wine/map_noreplace.c -ldl
  echo /usr/lib/prnstat-map-noreplace.so >"$root/etc/ld.so.preload"
  {
    echo '#!/bin/sh'
    echo '# Runs a new 32-bit Wine process: its arguments are the loader and what it runs.'
    echo "exec qemu-i386 -L '$root' \"\$@\""
  } >"$root/usr/lib/wine/wine-preloader"
  chmod 755 "$root/usr/lib/wine/wine-preloader"
  test -x "$root/usr/lib/wine/wine"
  echo "$emulated_stamp" >"$root/.prnstat-stamp"
  rm -rf "$download"
fi

# The probe that tells wine-run.sh which way this machine runs 32-bit Windows
# programs.
if [[ ! -f $PRNSTAT_WINE_PROBE || scripts/wine/probe.c -nt $PRNSTAT_WINE_PROBE ]]; then
  i686-w64-mingw32-gcc -O2 -o "$PRNSTAT_WINE_PROBE" scripts/wine/probe.c
fi

# Google Benchmark for the win32 benchmark build: Debian ships it for Linux
# only, so its Debian source package (the very version of libbenchmark-dev,
# with Debian's patches applied) is unpacked into the user's cache and built
# with the mingw toolchain by bench/CMakeLists.txt. apt-get source checks the
# files against the archive's signed index. Skipped when that version is there.
benchmark_src=${PRNSTAT_BENCHMARK_SRC:-${XDG_CACHE_HOME:-$HOME/.cache}/prnstat/benchmark-src}
benchmark_version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)
if [[ ! -f $benchmark_src/CMakeLists.txt ||
      $(cat "$benchmark_src/.debian-version" 2>/dev/null) != "$benchmark_version" ]]; then
  ensure_source_index benchmark "$benchmark_version"
  (
    work=$(download_folder)
    trap 'rm -rf "$work"' EXIT
    echo "Unpacking the Debian source of benchmark $benchmark_version into $benchmark_src"
    (cd "$work" && apt-get source -qq "benchmark=$benchmark_version" >/dev/null)
    unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*')
    test -f "$unpacked/CMakeLists.txt"
    echo "$benchmark_version" >"$unpacked/.debian-version"
    rm -rf "$benchmark_src"
    mkdir -p "$(dirname "$benchmark_src")"
    mv "$unpacked" "$benchmark_src"
  )
fi

# qemu's plugin header, for the plugin that counts the 32-bit builds'
# instructions (bench/marked_instructions.cpp): Debian's qemu packages do not
# ship it, so it is taken from Debian's qemu source package. The plugin
# interface is the upstream release's, so any Debian revision of the installed
# upstream version will do (the installed one may be a security update whose
# source only the security archive holds); taken again when that changes.
qemu_plugin_include=${PRNSTAT_QEMU_PLUGIN_INCLUDE:-${XDG_CACHE_HOME:-$HOME/.cache}/prnstat/qemu-plugin-include}
qemu_upstream=$(dpkg-query -W -f='${source:Upstream-Version}' qemu-user)
qemu_upstream=${qemu_upstream%%+*}  # 7.2, without Debian's +dfsg
if [[ ! -f $qemu_plugin_include/qemu-plugin.h ||
      $(cat "$qemu_plugin_include/.upstream-version" 2>/dev/null) != "$qemu_upstream" ]]; then
  ensure_source_index qemu
  (
    work=$(download_folder)
    trap 'rm -rf "$work"' EXIT
    echo "Taking qemu-plugin.h from Debian's source of qemu $qemu_upstream"
    (cd "$work" && apt-get source -qq --download-only qemu >/dev/null)
    tarball=$(find "$work" -maxdepth 1 -name "qemu_${qemu_upstream}[+.]*orig.tar.xz" -print -quit)
    if [[ -z $tarball ]]; then
      echo "ensure-deps: Debian's qemu source is not qemu $qemu_upstream, as installed" >&2
      exit 1
    fi
    tar -xJf "$tarball" -C "$work" --wildcards '*/include/qemu/qemu-plugin.h'
    mkdir -p "$qemu_plugin_include"
    cp "$work"/*/include/qemu/qemu-plugin.h "$qemu_plugin_include/"
    echo "$qemu_upstream" >"$qemu_plugin_include/.upstream-version"
  )
fi

# Wine's way on this machine found, and its prefix made, now rather than in
# the first program's time (test discovery gives a program 60 s).
echo "ensure-deps: Wine runs $(scripts/wine-run.sh --mode) here"
