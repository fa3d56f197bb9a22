#!/usr/bin/env bash
# quarzo --headless --frames 100 exits 0 and its log shows "StartScene" loaded 0.5 s after boot.
set -euo pipefail
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --frames 100 --data-dir "$dir" 2>/dev/null
log="$dir/quarzo.log"
grep -q 'SceneManager.LoadScene "Boot" loaded at 0.000 s' "$log"
at=$(sed -n 's/^SceneManager.LoadScene "StartScene" loaded at \([0-9.]*\) s$/\1/p' "$log")
[ -n "$at" ] || { echo "StartScene never loaded"; cat "$log"; exit 1; }
awk -v t="$at" 'BEGIN { exit !(t >= 0.5 && t < 0.55) }' || { echo "StartScene at $at s"; exit 1; }
grep -q '^Quarzo stopping after 100 frames' "$log"
echo "boot handed over at $at s"
