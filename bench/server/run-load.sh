#!/usr/bin/env bash
# Load benchmark of quarzo-server on loopback with wrk: requests per second and p99 latency of
# "/time", "/report_booking" and "/queryrank" over 1,000,000 stored game rows, each beside the
# same HTTP library answering a fixed text (the upper bound on this machine).
#
#   bench/server/run-load.sh BUILD_DIR [sqlite|postgresql]
#
# Environment: DURATION (seconds a run, default 10), CONNECTIONS (default 16), THREADS (server
# threads, default 16), WRK_THREADS (default 4), ROWS (game rows, default 1000000).
# Not part of ctest: seeding and the runs take a minute or two.
set -euo pipefail

build=${1:?usage: run-load.sh BUILD_DIR [sqlite|postgresql]}
backend=${2:-sqlite}
duration=${DURATION:-10}
connections=${CONNECTIONS:-16}
threads=${THREADS:-16}
wrk_threads=${WRK_THREADS:-4}
rows=${ROWS:-1000000}
players=10000
here=$(cd "$(dirname "$0")" && pwd)
server_bin=$build/server/quarzo-server
fixed_bin=$build/bench/server/quarzo_fixed_text_server
for tool in wrk curl; do
  command -v $tool >/dev/null || { echo "run-load: $tool is missing (scripts/install-deps)"; exit 1; }
done
[ -x "$server_bin" ] && [ -x "$fixed_bin" ] ||
  { echo "run-load: build quarzo-server and quarzo_fixed_text_server in $build first"; exit 1; }

work=$(mktemp -d /tmp/quarzo-load.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ "$backend" = postgresql ] && bash "$here/../../tests/server/pg-stop.sh" "$work/pg" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/load-common.sh"

seed_database

run_wrk() {  # name url [lua]
  local name=$1 url=$2 script=${3:-}
  local args=(-t "$wrk_threads" -c "$connections" -d "${duration}s" --latency)
  [ -n "$script" ] && args+=(-s "$script")
  wrk "${args[@]}" "$url" > "$work/$name.wrk" 2>&1
  local rps p99 errors
  rps=$(awk '/^Requests\/sec/ {print $2}' "$work/$name.wrk")
  p99=$(awk '$1 == "99%" {print $2}' "$work/$name.wrk")
  errors=$(awk '/Non-2xx/ {n += $NF} /Socket errors/ {gsub(",", ""); n += $4 + $6 + $8 + $10} END {print n + 0}' "$work/$name.wrk")
  echo "$name $rps $p99 $errors" >> "$work/results"
}

count_bookings() {
  if [ "$backend" = postgresql ]; then
    psql -Atq "$db" -c "SELECT count(*) FROM bookings"
  else
    sqlite3 "$db" "SELECT count(*) FROM bookings"
  fi
}

start_server() {  # extra options...
  port=$(free_port)
  "$server_bin" --port "$port" --db "$db" --threads "$threads" --no-access-log --rate-limit 0 \
    "$@" 2>>"$work/server.log" &
  pids+=($!)
  wait_until_up "http://127.0.0.1:$port/quarzo/time?uid=0"
}
stop_server() { kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'; }

fixed_port=$(free_port)
"$fixed_bin" "$fixed_port" "$threads" 2>>"$work/server.log" &
pids+=($!)
wait_until_up "http://127.0.0.1:$fixed_port/"
run_wrk fixed-text "http://127.0.0.1:$fixed_port/quarzo/time?uid=0"
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'

start_server
base="http://127.0.0.1:$port/quarzo"
run_wrk time "$base/time?uid=1"
login=$(curl -s "$base/login?uid=0&ver=0.1.0&did=load-bench&model=bench&width=720&height=1280")
export QUARZO_UID=$(echo "$login" | sed -n 's/.*"uid":\([0-9]*\).*/\1/p')
export QUARZO_DID=$(echo "$login" | sed -n 's/.*"did":\([0-9]*\).*/\1/p')
export QUARZO_SUM=$(printf 'SINGLE_ARCADE_COIN_50_150' | sha1sum | awk '{print toupper($1)}')
# The write figure is rows that the database holds afterwards (each committed and synced before
# its reply), not replies: a retry of a held row is answered too but stores nothing.
rows_before=$(count_bookings)
run_wrk report_booking "$base/report_booking" "$here/booking.lua"
rows_after=$(count_bookings)
answered=$(awk '/requests in/ {print $1}' "$work/report_booking.wrk")
run_wrk queryrank-7d-cached "$base/queryrank?uid=1&ver=0.1.0&l=9901&day=7"
stop_server
start_server --rank-cache-ms 0
base="http://127.0.0.1:$port/quarzo"
run_wrk queryrank-7d "$base/queryrank?uid=1&ver=0.1.0&l=9901&day=7"
run_wrk queryrank-1d "$base/queryrank?uid=1&ver=0.1.0&l=9901&day=1"
run_wrk queryrank-30d "$base/queryrank?uid=1&ver=0.1.0&l=9901&day=30"
stop_server

echo
echo "quarzo-server load on loopback: $backend, $rows game rows, wrk -t$wrk_threads -c$connections -d${duration}s, $threads server threads, $(nproc) cores"
printf '%-22s %12s %10s %8s %18s\n' endpoint req/s p99 errors "vs fixed text"
fixed_rps=$(awk '$1 == "fixed-text" {print $2}' "$work/results")
while read -r name rps p99 errors; do
  ratio=$(awk -v a="$rps" -v b="$fixed_rps" 'BEGIN {printf "%.2f", a / b}')
  printf '%-22s %12s %10s %8s %18s\n' "$name" "$rps" "$p99" "$errors" "$ratio"
done < "$work/results"
new_rows=$((rows_after - rows_before))
echo
echo "report_booking: $answered replies, $new_rows new ledger rows in the database" \
  "($(awk -v n="$new_rows" -v d="$duration" 'BEGIN {printf "%.0f", n / d}') rows/s)"
