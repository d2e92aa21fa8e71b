# shellcheck shell=bash
# What the set-up scripts share for fetching from Debian's archive: how to
# run apt-get as root, a log for its output, a folder apt-get can download
# into, and a source index for apt-get source. Sourced; needs
# scripts/cache-paths.sh sourced first.

if [[ $(id -u) -ne 0 ]]; then prnstat_sudo="sudo"; else prnstat_sudo=""; fi

# Runs a command of apt's (apt-get, dpkg) with its output appended to
# PRNSTAT_APT_LOG instead of the terminal, where hundreds of lines of
# downloads and unpacking would bury what the set-up says. On failure it says
# which command failed, shows the log's last lines and names the log.
apt_logged() {
  mkdir -p "$(dirname "$PRNSTAT_APT_LOG")"
  echo "\$ $*" >>"$PRNSTAT_APT_LOG"
  if ! DEBIAN_FRONTEND=noninteractive "$@" >>"$PRNSTAT_APT_LOG" 2>&1 </dev/null; then
    echo "$0: '$*' failed; its output is in $PRNSTAT_APT_LOG, which ends:" >&2
    tail -n 15 "$PRNSTAT_APT_LOG" >&2
    return 1
  fi
}

# Makes Debian's source package $1 (at version $2, if given) known to
# apt-get source: a deb-src entry beside the Debian mirror the binary packages
# come from. apt-get source checks what it fetches against the archive's
# signed index.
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
    } | $prnstat_sudo tee "$sources" >/dev/null
  fi
  apt_logged $prnstat_sudo apt-get update
}

# A folder apt-get can download into: it downloads as the _apt user when it
# runs as root.
download_folder() {
  local work
  work=$(mktemp -d) || return 1
  if [[ $(id -u) -eq 0 ]] && getent passwd _apt >/dev/null; then chown _apt "$work" || return 1; fi
  echo "$work"
}
