#!/usr/bin/env bash
# Long fuzz runs: every target of tests/fuzz for SECONDS each (default 600), growing a corpus kept
# in KEEP (default build-fuzz/long) so that a later run goes on where this one stopped. Prints
# executions, coverage and findings per target; a finding's input is under KEEP/<target>/findings.
#   bench/fuzz/run-long.sh [SECONDS] [KEEP] [target...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-600}
keep=${2:-$root/build-fuzz/long}
shift $(($# < 2 ? $# : 2))
# A seed of its own each run, so that runs explore differently; it is printed to repeat one.
seed=${SEED:-$(date +%s)}
echo "bench/fuzz: $seconds s a target, seed $seed, corpus kept in $keep"
exec "$root/scripts/fuzz" --seconds "$seconds" --seed "$seed" --keep "$keep" "$@"
