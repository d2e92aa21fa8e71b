#!/usr/bin/env bash
# qemu's plugin header, for the plugin that counts the DLL's instructions
# (bench/marked_instructions.cpp): Debian's qemu packages do not ship it, so
# it is taken from Debian's qemu source package into the cache
# (PRNSTAT_QEMU_PLUGIN_INCLUDE). The plugin interface is the upstream
# release's, so any Debian revision of the installed upstream version will do
# (the installed one may be a security update whose source only the security
# archive holds); taken again when that changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/cache-paths.sh
source scripts/setup/apt.sh

upstream=$(dpkg-query -W -f='${source:Upstream-Version}' qemu-user)
upstream=${upstream%%+*}  # 7.2, without Debian's +dfsg
if [[ -f $PRNSTAT_QEMU_PLUGIN_INCLUDE/qemu-plugin.h &&
      $(cat "$PRNSTAT_QEMU_PLUGIN_INCLUDE/.upstream-version" 2>/dev/null) == "$upstream" ]]; then
  exit 0
fi
ensure_source_index qemu
work=$(download_folder)
trap 'rm -rf "$work"' EXIT
echo "Taking qemu-plugin.h from Debian's source of qemu $upstream"
(cd "$work" && apt_logged apt-get source --download-only qemu)
tarball=$(find "$work" -maxdepth 1 -name "qemu_${upstream}[+.]*orig.tar.xz" -print -quit)
if [[ -z $tarball ]]; then
  echo "$0: Debian's qemu source is not qemu $upstream, as installed" >&2
  exit 1
fi
tar -xJf "$tarball" -C "$work" --wildcards '*/include/qemu/qemu-plugin.h'
mkdir -p "$PRNSTAT_QEMU_PLUGIN_INCLUDE"
cp "$work"/*/include/qemu/qemu-plugin.h "$PRNSTAT_QEMU_PLUGIN_INCLUDE/"
echo "$upstream" >"$PRNSTAT_QEMU_PLUGIN_INCLUDE/.upstream-version"
