#!/usr/bin/env bash
# Sets up Wine to run the win32 build's 32-bit programs, in the user's cache
# (scripts/cache-paths.sh); quick when done. Needs the packages of
# `scripts/setup/packages.sh main`.
#
# Debian's 64-bit Wine runs 32-bit Windows programs in its WoW64 mode,
# directly on the CPU. It lacks only the 32-bit Windows-side DLLs, which the
# i386 libwine package carries: that package is unpacked, never installed (an
# installed wine32 brings a 32-bit ELF loader that wine64 would hand 32-bit
# programs to). Where the kernel runs no 32-bit code at all, a probe finds
# that WoW64 fails, and the 32-bit Wine is unpacked to run under qemu-i386
# instead (PRNSTAT_WINE_MODE=emulated asks for that way anywhere).
# x64 programs need none of this: wine-run.sh runs them under wine64 itself,
# on every kernel (where the 32-bit way is emulated, in a 64-bit prefix of
# their own, made on first use).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/cache-paths.sh
source scripts/setup/apt.sh

if [[ -e /usr/lib/wine/wine ]]; then
  echo "$0: /usr/lib/wine/wine (32-bit Wine) is installed; this kernel cannot run it." >&2
  echo "$0: remove wine32:i386 so that wine64 runs 32-bit programs itself." >&2
  exit 1
fi

# Downloads the .deb files of the packages named into folder $1, made by
# download_folder.
download() {
  local folder=$1
  shift
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    apt_logged $prnstat_sudo dpkg --add-architecture i386
    apt_logged $prnstat_sudo apt-get update
  fi
  if ! (cd "$folder" && apt_logged apt-get download "$@" 2>/dev/null); then
    apt_logged $prnstat_sudo apt-get update
    (cd "$folder" && apt_logged apt-get download "$@")
  fi
}

version=$(dpkg-query -W -f='${Version}' libwine:amd64)
if [[ ! -f $PRNSTAT_WINE32_DLLS/ntdll.dll ]]; then
  work=$(download_folder)
  trap 'rm -rf "$work"' EXIT
  echo "Unpacking libwine:i386 $version into $PRNSTAT_WINE32_ROOT"
  download "$work" "libwine:i386=$version"
  rm -rf "$PRNSTAT_WINE32_ROOT"
  mkdir -p "$PRNSTAT_WINE32_ROOT"
  dpkg-deb -x "$work"/libwine_*_i386.deb "$PRNSTAT_WINE32_ROOT"
  test -f "$PRNSTAT_WINE32_DLLS/ntdll.dll"
  rm -rf "$work"
fi

# The probe that tells wine-run.sh which way this machine runs 32-bit Windows
# programs.
if [[ ! -f $PRNSTAT_WINE_PROBE || scripts/wine/probe.c -nt $PRNSTAT_WINE_PROBE ]]; then
  mkdir -p "$(dirname "$PRNSTAT_WINE_PROBE")"
  i686-w64-mingw32-gcc -O2 -o "$PRNSTAT_WINE_PROBE" scripts/wine/probe.c
fi

# Wine emulated: the 32-bit Wine itself under qemu-i386. Its pieces are
# unpacked beside the others, never installed: the 32-bit loader (wine32) and
# the 32-bit C runtime, in a root of their own that qemu-i386 looks in first
# (-L), with the i386 libwine above. The root also gets a small preloaded
# library (scripts/wine/map_noreplace.c, built here), the 64-bit wineserver
# (the 32-bit loader starts the server beside itself; both speak the same
# protocol) and a `wine-preloader` that runs a new Wine process under
# qemu-i386 (Wine starts every process through the preloader beside its
# loader; the kernel cannot run the loader itself).
# No font library: FreeType under qemu-i386 faults where Wine cannot tell
# why, and Wine's desktop process then fails over and over. Wine runs without
# it and says so on standard error (wine-run.sh drops those lines).
emulated_packages=("wine32:i386=$version" libc6:i386 libgcc-s1:i386)
# Made again when the packages or this recipe change.
emulated_stamp="${emulated_packages[*]} $(cat scripts/setup/wine.sh scripts/wine/map_noreplace.c | sha256sum)"
if [[ $(scripts/wine-run.sh --probe) == emulated &&
      $(cat "$PRNSTAT_WINE32_EMULATED/.prnstat-stamp" 2>/dev/null) != "$emulated_stamp" ]]; then
  echo "Unpacking the emulated 32-bit Wine into $PRNSTAT_WINE32_EMULATED"
  work=$(download_folder)
  trap 'rm -rf "$work"' EXIT
  download "$work" "${emulated_packages[@]}"
  rm -rf "$PRNSTAT_WINE32_EMULATED"
  mkdir -p "$PRNSTAT_WINE32_EMULATED"
  for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$PRNSTAT_WINE32_EMULATED"; done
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
  rm -rf "$work"
fi

# The way found and its prefix made now rather than in the first program's
# time (a test program listing its tests gets 300 s).
echo "Wine runs $(scripts/wine-run.sh --mode) here"
