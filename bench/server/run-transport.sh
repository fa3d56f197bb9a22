#!/usr/bin/env bash
# Transport benchmark of quarzo-server on loopback, against the server of an earlier commit run
# in the same run on the same machine: requests per second and p99 with wrk, the latency of a
# probe ("/time" on a fresh connection) beside 16 clients busy reading uncached leaderboards,
# beside 1,000 slow clients and beside 10,000 idle keep-alive clients, how many of those each
# server holds, and its memory meanwhile.
#
#   bench/server/run-transport.sh BUILD_DIR [BASELINE]
#
# BASELINE: a build folder holding server/quarzo-server, or a commit to build one from
# (default: the commit before the transport moved to Asio, 205d1cf). The load process is
# BUILD_DIR/tests/server/quarzo_connection_load; clients spread over 127.1.0.0/16, 20 to 50 a
# source address, inside the default cap of 100 per address.
#
# Environment: DURATION (seconds a wrk run, default 10), THREADS (server threads, default 16),
# WRK_THREADS (default 4), SLOW (slow clients, default 1000), IDLE (idle clients, default
# 10000), PROBES (default 200), JOBS (to build the baseline, default 4).
# Not part of ctest: a run takes about four minutes.
set -euo pipefail

build=$(cd "${1:?usage: run-transport.sh BUILD_DIR [BASELINE]}" && pwd)
baseline=${2:-205d1cf}
duration=${DURATION:-10}
threads=${THREADS:-16}
wrk_threads=${WRK_THREADS:-4}
slow=${SLOW:-1000}
idle=${IDLE:-10000}
probes=${PROBES:-200}
jobs=${JOBS:-4}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
load_bin=$build/tests/server/quarzo_connection_load
fixed_bin=$build/bench/server/quarzo_fixed_text_server
for tool in wrk curl sqlite3; do
  command -v $tool >/dev/null || { echo "run-transport: $tool is missing (scripts/install-deps)"; exit 1; }
done
for bin in "$build/server/quarzo-server" "$load_bin" "$fixed_bin"; do
  [ -x "$bin" ] || { echo "run-transport: build $(basename "$bin") in $build first"; exit 1; }
done

work=$(mktemp -d /tmp/quarzo-transport.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -x "$baseline/server/quarzo-server" ]; then
  baseline_bin=$(cd "$baseline" && pwd)/server/quarzo-server
  baseline_name=$baseline
else
  echo "run-transport: building quarzo-server of $baseline"
  mkdir -p "$work/baseline-src"
  git -C "$root" archive "$baseline" | tar -x -C "$work/baseline-src"
  cmake -S "$work/baseline-src" -B "$work/baseline-build" -DCMAKE_BUILD_TYPE=Release \
    -DQUARZO_BUILD_GAME=OFF -DQUARZO_BUILD_TESTS=OFF -DQUARZO_BUILD_BENCHMARKS=OFF \
    -DQUARZO_MAN_PAGES=OFF >"$work/baseline-build.log" 2>&1
  cmake --build "$work/baseline-build" -j "$jobs" --target quarzo-server >>"$work/baseline-build.log" 2>&1 ||
    { tail -20 "$work/baseline-build.log"; exit 1; }
  baseline_bin=$work/baseline-build/server/quarzo-server
  baseline_name=$(git -C "$root" rev-parse --short "$baseline")
fi
current_bin=$build/server/quarzo-server
# Both servers are raised to the same file limit; the load process raises its own.
ulimit -n "$(ulimit -Hn)"

free_port() {
  local port
  for port in $(seq 18100 18999 | shuf); do
    (echo >/dev/tcp/127.0.0.1/$port) 2>/dev/null || { echo $port; return; }
  done
}

wait_until_up() {
  for _ in $(seq 1 200); do
    curl -s -o /dev/null "$1" && return 0
    sleep 0.05
  done
  echo "run-transport: nothing answers at $1"; exit 1
}

# A board to read: 1,000 players, 100,000 games of one level, seeded once and copied.
seed_db() {
  local db=$1 now
  now=$(date -u +%s)
  "$current_bin" --port "$(free_port)" --db "$db" --no-access-log 2>/dev/null &
  local pid=$!
  sleep 0.5
  kill $pid; wait $pid 2>/dev/null || true
  sqlite3 "$db" <<SQL
BEGIN;
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000)
INSERT INTO players (device_id, device_key, model, width, height, ver, created_at, last_login_at,
                     uname, avatar, luckyshot_time)
SELECT i, 'seed' || i, 'bench', 720, 1280, '0.1.0', $now, $now, 'player' || i, 1, $now FROM c;
WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000)
INSERT INTO games (uid, level, pass, score, boosters, inter_ad, shoot, goal, remain, revive_num,
                   revive_ad, revive_gem, revive_cant, start_time_local, end_time_local,
                   start_time, end_time, ver, flags, received_at)
SELECT 1 + i % 1000, 9901, 1, 2 * (i % 50) + 1, '', 1, i % 50 + 3, i % 50, 0, 0, 0, 0, 0,
       $now - i - 60, $now - i, $now - i - 60, $now - i, '0.1.0', 0, $now FROM c;
COMMIT;
SQL
}
seed_db "$work/seed.db"

start_server() {  # binary name [options...]
  local bin=$1 name=$2
  shift 2
  port=$(free_port)
  cp "$work/seed.db" "$work/$name.db"
  "$bin" --port "$port" --db "$work/$name.db" --threads "$threads" --no-access-log --rate-limit 0 \
    "$@" 2>>"$work/$name.log" &
  server_pid=$!
  pids+=($server_pid)
  wait_until_up "http://127.0.0.1:$port/quarzo/time?uid=0"
}
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  # A server stuck behind clients may not stop on SIGTERM within the run's bounds.
  for _ in $(seq 1 100); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  unset 'pids[-1]'
}
rss_mb() { awk '/^VmRSS/ {printf "%.0f", $2 / 1024}' "/proc/$1/status"; }

record() { echo "$1 $2 $3" >>"$work/results"; }  # name server value

run_wrk() {  # server name url connections
  local out=$work/$1-$2.wrk
  wrk -t "$wrk_threads" -c "$4" -d "${duration}s" --latency "$3" >"$out" 2>&1
  record "$2-req/s" "$1" "$(awk '/^Requests\/sec/ {print $2}' "$out")"
  record "$2-p99" "$1" "$(awk '$1 == "99%" {print $2}' "$out")"
  record "$2-errors" "$1" "$(awk '/Non-2xx/ {n += $NF} /Socket errors/ {gsub(",", ""); n += $4 + $6 + $8 + $10} END {print n + 0}' "$out")"
}

probe() {  # server name seconds
  "$load_bin" --mode probe --port "$port" --count "$probes" --interval-ms 20 --seconds "$3" \
    </dev/null >"$work/$1-$2.probe"
  local line
  line=$(cat "$work/$1-$2.probe")
  for key in p50_ms p99_ms max_ms failed; do
    record "$2-probe-$key" "$1" "$(sed -n "s/.* $key=\([^ ]*\).*/\1/p" <<<"$line")"
  done
}

measure() {  # server binary
  local name=$1
  echo "run-transport: $name"
  start_server "$2" "$name"
  run_wrk "$name" time-c16 "http://127.0.0.1:$port/quarzo/time?uid=1" 16
  run_wrk "$name" time-c64 "http://127.0.0.1:$port/quarzo/time?uid=1" 64
  run_wrk "$name" queryrank-cached-c16 "http://127.0.0.1:$port/quarzo/queryrank?uid=1&ver=0.1.0&l=9901&day=7" 16
  record rss-idle-server-mb "$name" "$(rss_mb "$server_pid")"
  stop_server

  # Busy: every worker reading an uncached leaderboard over keep-alive, a probe beside them.
  start_server "$2" "$name" --rank-cache-ms 0
  wrk -t "$wrk_threads" -c 16 -d 12s --latency \
    "http://127.0.0.1:$port/quarzo/queryrank?uid=1&ver=0.1.0&l=9901&day=30" >"$work/$name-busy.wrk" 2>&1 &
  local wrk_pid=$!
  sleep 1
  probe "$name" busy 10
  wait $wrk_pid || true
  record queryrank-uncached-c16-req/s "$name" "$(awk '/^Requests\/sec/ {print $2}' "$work/$name-busy.wrk")"
  record queryrank-uncached-c16-p99 "$name" "$(awk '$1 == "99%" {print $2}' "$work/$name-busy.wrk")"

  # Slow clients: one header line a second, never done; the probe runs beside them.
  stop_server
  start_server "$2" "$name"
  mkfifo "$work/slow-in"
  "$load_bin" --mode slow --port "$port" --connections "$slow" --addresses 50 --seconds 40 \
    --line-interval-ms 1000 <"$work/slow-in" >"$work/$name-slow.out" &
  local slow_pid=$!
  exec 7>"$work/slow-in"
  for _ in $(seq 1 300); do grep -q '^ready' "$work/$name-slow.out" && break; sleep 0.1; done
  record slow-connected "$name" "$(sed -n 's/^ready connected=\([0-9]*\).*/\1/p' "$work/$name-slow.out")"
  probe "$name" slow 20
  exec 7>&-
  wait $slow_pid 2>/dev/null || true
  rm -f "$work/slow-in"
  stop_server

  # Idle keep-alive clients: one request each, then quiet; then a second request on every one.
  start_server "$2" "$name"
  mkfifo "$work/idle-in"
  "$load_bin" --mode idle --port "$port" --connections "$idle" --addresses 200 --seconds 30 \
    --hold-seconds 60 <"$work/idle-in" >"$work/$name-idle.out" &
  local idle_pid=$!
  exec 8>"$work/idle-in"
  for _ in $(seq 1 400); do grep -q '^held' "$work/$name-idle.out" && break; sleep 0.1; done
  record idle-held "$name" "$(sed -n 's/^held ok=\([0-9]*\).*/\1/p' "$work/$name-idle.out")"
  record rss-with-idle-mb "$name" "$(rss_mb "$server_pid")"
  probe "$name" idle 20
  echo again >&8
  for _ in $(seq 1 400); do grep -q '^again' "$work/$name-idle.out" && break; sleep 0.1; done
  record idle-again-ok "$name" "$(sed -n 's/^again ok=\([0-9]*\).*/\1/p' "$work/$name-idle.out")"
  exec 8>&-
  wait $idle_pid 2>/dev/null || true
  rm -f "$work/idle-in"
  stop_server
}

measure today "$baseline_bin"
measure now "$current_bin"

fixed_port=$(free_port)
"$fixed_bin" "$fixed_port" "$threads" 2>>"$work/fixed.log" &
server_pid=$!
pids+=($server_pid)
wait_until_up "http://127.0.0.1:$fixed_port/"
run_wrk fixed time-c16 "http://127.0.0.1:$fixed_port/quarzo/time?uid=0" 16
stop_server

value() { awk -v k="$1" -v s="$2" '$1 == k && $2 == s {print $3}' "$work/results"; }
# wrk prints latencies with units; ratios want milliseconds.
to_ms() {
  awk -v v="$1" 'BEGIN {
    if (v == "" || v == "-") { print ""; exit }
    n = v + 0
    if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n = n; else if (v ~ /s$/) n *= 1000
    print n }'
}

echo
echo "quarzo-server transport on loopback: today = $baseline_name (cpp-httplib), now = this build (Asio)"
echo "$(nproc) cores, $threads server threads, wrk -t$wrk_threads -d${duration}s, $slow slow and $idle idle clients, $probes probes"
printf '%-32s %14s %14s %10s\n' measure today now "now/today"
for key in time-c16-req/s time-c16-p99 time-c16-errors time-c64-req/s time-c64-p99 time-c64-errors \
  queryrank-cached-c16-req/s queryrank-cached-c16-p99 rss-idle-server-mb \
  queryrank-uncached-c16-req/s queryrank-uncached-c16-p99 busy-probe-p50_ms busy-probe-p99_ms \
  busy-probe-failed \
  slow-connected slow-probe-p50_ms slow-probe-p99_ms slow-probe-max_ms slow-probe-failed \
  idle-held idle-again-ok idle-probe-p50_ms idle-probe-p99_ms idle-probe-max_ms idle-probe-failed \
  rss-with-idle-mb; do
  a=$(value "$key" today)
  b=$(value "$key" now)
  ratio=
  case $key in
    *p99|*p50_ms|*p99_ms|*max_ms) x=$(to_ms "$a"); y=$(to_ms "$b") ;;
    *) x=$a; y=$b ;;
  esac
  if [ -n "$x" ] && [ -n "$y" ]; then
    ratio=$(awk -v a="$x" -v b="$y" 'BEGIN { if (a + 0 > 0 && a + 0 == a + 0) printf "%.2f", b / a }')
  fi
  printf '%-32s %14s %14s %10s\n' "$key" "${a:--}" "${b:--}" "${ratio:--}"
done
printf '%-32s %14s %14s\n' "fixed-text time-c16-req/s" - "$(value time-c16-req/s fixed)"
echo "(probe -1: no probe got a reply; failed counts probes unanswered within 2 s or not sent in time)"
