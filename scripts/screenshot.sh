#!/usr/bin/env bash
# The README's picture of statusdump's HTML page: the page of
# samples/paper-jam.zkr with byte 22 selected, as headless Chromium shows it,
# written to tools/statusdump/explain-page.png. Run it after changing the page.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup/packages.sh test  # chromium and its fonts

cmake --preset linux64 >/dev/null
cmake --build --preset linux64 --target statusdump
page=build/linux64/pages/paper-jam.zkr.html
mkdir -p "$(dirname "$page")"
build/linux64/tools/statusdump/statusdump explain --html samples/paper-jam.zkr >"$page"

sandbox=()
if [[ $(id -u) -eq 0 ]]; then sandbox=(--no-sandbox); fi  # the sandbox refuses root
chromium --headless "${sandbox[@]}" --hide-scrollbars --window-size=1400,1000 \
  --screenshot="$PWD/tools/statusdump/explain-page.png" "file://$PWD/$page#reply=1&byte=22" \
  2>/dev/null
echo "tools/statusdump/explain-page.png"
