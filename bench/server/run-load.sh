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
  echo "run-load: nothing answers at $1"; exit 1
}

now=$(date -u +%s)
seed_sql() {
  # Players, then games spread over the last 58 days: 2 levels, scores plausible for their goals.
  local series=$1 random=$2
  cat <<SQL
INSERT INTO players (device_id, device_key, model, width, height, ver, created_at, last_login_at,
                     uname, avatar, luckyshot_time)
SELECT i, 'seed' || i, 'bench', 720, 1280, '0.1.0', $now, $now, 'player' || i, 1 + i % 20, $now
FROM $(printf "$series" $players) AS n(i);
INSERT INTO games (uid, level, pass, score, boosters, inter_ad, shoot, goal, remain, revive_num,
                   revive_ad, revive_gem, revive_cant, start_time_local, end_time_local,
                   start_time, end_time, ver, flags, received_at)
SELECT 1 + (i * 7919) % $players, 9901 + i % 2, 1, 2 * g + i % (g + 1), '', 1, g + 3, g, 0, 0, 0, 0,
       0, t - 60, t, t - 60, t, '0.1.0', 0, t
FROM (SELECT i, $(printf "$random" 100) AS g, $now - i * 5 AS t
      FROM $(printf "$series" $rows) AS n(i)) AS s;
SQL
}

echo "run-load: seeding $rows game rows ($backend)"
start_seed=$(date +%s)
if [ "$backend" = postgresql ]; then
  # Commits are flushed to disk, as they would be in service.
  PG_FSYNC=on bash "$here/../../tests/server/pg-start.sh" "$work/pg" >/dev/null
  [ -f "$work/pg/url" ] || { echo "run-load: PostgreSQL: $(cat "$work/pg/skip-reason")"; exit 1; }
  db=$(cat "$work/pg/url")
else
  db=$work/load.db
fi
# The server lays out the tables and indexes; the rows then go in with one bulk statement.
port=$(free_port)
"$server_bin" --port "$port" --db "$db" --no-access-log 2>"$work/schema.log" &
pids+=($!)
wait_until_up "http://127.0.0.1:$port/quarzo/time?uid=0"
kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'
if [ "$backend" = postgresql ]; then
  seed_sql "generate_series(1::bigint, %d)" "(random() * %d)::bigint" | psql -q -v ON_ERROR_STOP=1 "$db"
  psql -q "$db" -c "VACUUM ANALYZE"
else
  {
    echo "PRAGMA journal_mode=WAL; BEGIN;"
    seed_sql "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %d) SELECT i FROM c)" \
             "abs(random()) %% %d"
    echo "COMMIT; ANALYZE;"
  } | sed 's/ AS n(i)/ AS n/' | sqlite3 "$db"
fi
echo "run-load: seeded in $(( $(date +%s) - start_seed )) s"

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
run_wrk report_booking "$base/report_booking" "$here/booking.lua"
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
