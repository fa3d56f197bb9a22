#!/usr/bin/env bash
# The protocol's whole mix on loopback (logins, user queries, snapshots, the clock, leaderboards,
# game and ledger uploads, a share of uploads resent to another instance): requests per second,
# p50 and p99 per path and errors, from quarzo_mixed_load. Runs one server on SQLite, one on
# PostgreSQL, then INSTANCES servers sharing that PostgreSQL with the client going round-robin
# over them; checks that every upload's rows are in the database and that the instances show the
# same leaderboards.
#
#   taskset -c 10-13 bench/server/run-mix.sh BUILD_DIR
#
# Environment: DURATION (seconds a run, default 60), CONNECTIONS (default 64), THREADS (threads
# of each server, default 8), INSTANCES (default 3), ROWS (seeded games, default 1000000).
# Not part of ctest: seeding and the runs take some five minutes.
set -euo pipefail

build=${1:?usage: run-mix.sh BUILD_DIR}
duration=${DURATION:-60}
connections=${CONNECTIONS:-64}
threads=${THREADS:-8}
instances=${INSTANCES:-3}
rows=${ROWS:-1000000}
players=10000
here=$(cd "$(dirname "$0")" && pwd)
server_bin=$build/server/quarzo-server
load_bin=$build/bench/server/quarzo_mixed_load
for tool in curl sqlite3 psql; do
  command -v $tool >/dev/null || { echo "run-mix: $tool is missing (scripts/install-deps)"; exit 1; }
done
[ -x "$server_bin" ] && [ -x "$load_bin" ] ||
  { echo "run-mix: build quarzo-server and quarzo_mixed_load in $build first"; exit 1; }

work=$(mktemp -d /tmp/quarzo-mix.XXXXXX)
pids=()
backend=sqlite
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -d "$work/pg" ] && bash "$here/../../tests/server/pg-stop.sh" "$work/pg" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/load-common.sh"

sql() {
  if [ "$backend" = postgresql ]; then psql -Atq "$db" -c "$1"; else sqlite3 "$db" "$1"; fi
}

ports=()
start_servers() {  # count
  ports=()
  for _ in $(seq 1 "$1"); do
    local port
    port=$(free_port)
    "$server_bin" --port "$port" --db "$db" --threads "$threads" --no-access-log \
      --rate-limit 0 2>>"$work/server.log" &
    pids+=($!)
    wait_until_up "http://127.0.0.1:$port/quarzo/time?uid=0"
    ports+=("$port")
  done
}
stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid"; wait "$pid" || true; done
  pids=()
}

run_mix() {  # name instances
  local name=$1 count=$2
  start_servers "$count"
  local games_before bookings_before
  games_before=$(sql "SELECT count(*) FROM games")
  bookings_before=$(sql "SELECT count(*) FROM bookings")
  local status=0
  "$load_bin" --ports "$(IFS=,; echo "${ports[*]}")" --connections "$connections" \
    --seconds "$duration" > "$work/$name.txt" || status=$?
  local new_games new_bookings
  new_games=$(( $(sql "SELECT count(*) FROM games") - games_before ))
  new_bookings=$(( $(sql "SELECT count(*) FROM bookings") - bookings_before ))
  {
    echo "== $name: $count instance(s), $backend, $connections connections, ${duration}s"
    cat "$work/$name.txt"
    echo "in the database afterwards: $new_games new game rows, $new_bookings new ledger rows"
    [ "$status" -eq 0 ] || echo "the load client reported errors (status $status)"
  } | tee -a "$work/report"
  if [ "$count" -gt 1 ]; then
    # Each instance reuses a leaderboard reply for up to --rank-cache-ms (1 s): past it, all agree.
    sleep 1.2
    local agree=yes
    for query in "l=9901&day=1" "l=9902&day=7" "l=9901&day=30"; do
      local first=""
      for port in "${ports[@]}"; do
        local body
        body=$(curl -s "http://127.0.0.1:$port/quarzo/queryrank?uid=0&ver=0.1.0&$query")
        [ -z "$first" ] && first=$body
        [ "$body" = "$first" ] || agree=no
      done
    done
    echo "leaderboards of the $count instances agree: $agree" | tee -a "$work/report"
  fi
  echo | tee -a "$work/report"
  stop_servers
}

backend=sqlite
seed_database
run_mix sqlite-1 1

backend=postgresql
seed_database
seeded_games=$(sql "SELECT max(id) FROM games")
run_mix postgresql-1 1
# The same seeded database again for the scale-out run: what the first run wrote goes.
sql "DELETE FROM games WHERE id > $seeded_games; DELETE FROM bookings;
     DELETE FROM players WHERE uid > $players" >/dev/null
psql -q "$db" -c "VACUUM ANALYZE"
run_mix "postgresql-$instances" "$instances"

echo "quarzo-server mixed load on loopback, $rows seeded game rows, $(nproc) cores"
cat "$work/report"
