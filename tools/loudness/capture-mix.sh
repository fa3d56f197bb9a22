#!/bin/sh
# Records the game's output while the bot plays one time-limit game with music on (OpenAL's
# wave-file output under Xvfb, in real time), then measures the capture with mixmeter.
#   tools/loudness/capture-mix.sh BUILD_DIR CAPTURE.wav [SEED]
set -eu
build=$(cd "${1:?usage: capture-mix.sh BUILD_DIR CAPTURE.wav [SEED]}" && pwd)
capture=${2:?usage: capture-mix.sh BUILD_DIR CAPTURE.wav [SEED]}
seed=${3:-3}
case $capture in /*) ;; *) capture=$(pwd)/$capture ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$capture" >"$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" LP_NUM_THREADS=2 \
    xvfb-run -a -s '-screen 0 720x1280x24' \
    "$build/src/quarzo" --autoplay time --seed "$seed" --fps 60 --data-dir "$work/data"
grep -h "Autoplay" "$work/data/quarzo.log" || true
"$build/tools/loudness/mixmeter" --capture "$capture"
