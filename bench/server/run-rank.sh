#!/usr/bin/env bash
# Uncached leaderboard reads over 1,000,000 and 10,000,000 games (each size over the same 58 days,
# 10,000 players, 2 levels), on SQLite and PostgreSQL, with 1 and 64 clients: p50 and p99 of the
# day-by-day read ("day") beside the whole-period read it replaced ("period"), on the same
# database in one run (quarzo_rank_query_bench).
#
#   bench/server/run-rank.sh BUILD_DIR
#
# Environment: SIZES (default "1000000 10000000"), BACKENDS (default "sqlite postgresql"),
# QUERIES (per single client, default 1000; each of 64 clients asks a tenth of it), RATE (queries
# a second of the 64 clients together in the fixed-rate runs, default 1000), CPUS (the cores
# everything runs on, the database server included, default 10-13), QUARZO_BENCH_CACHE (default
# ~/.cache/quarzo-bench).
# Three runs each: 1 client asking again as soon as answered; 64 clients doing so (their latency
# is mostly the wait for one of the few cores: about 64 / throughput); 64 clients asking RATE
# times a second on a schedule, latency counted from when a query was due.
# The seeded databases are made once and kept in the cache (a 10,000,000-game seed takes
# minutes): SQLite files there, a PostgreSQL cluster (fsync off: throwaway data) in its pg/
# folder, or under /var/tmp/quarzo-bench/pg when run as root, since the postgres account cannot
# reach root's home. Delete them to seed afresh.
set -euo pipefail

build=${1:?usage: run-rank.sh BUILD_DIR}
sizes=${SIZES:-1000000 10000000}
backends=${BACKENDS:-sqlite postgresql}
queries=${QUERIES:-1000}
rate=${RATE:-1000}
cpus=${CPUS:-10-13}
cache=${QUARZO_BENCH_CACHE:-$HOME/.cache/quarzo-bench}
here=$(cd "$(dirname "$0")" && pwd)
server_bin=$build/server/quarzo-server
bench_bin=$build/bench/server/quarzo_rank_query_bench
[ -x "$server_bin" ] && [ -x "$bench_bin" ] ||
  { echo "run-rank: build quarzo-server and quarzo_rank_query_bench in $build first"; exit 1; }
mkdir -p "$cache"
players=10000
history=5000000
work=$(mktemp -d /tmp/quarzo-rank.XXXXXX)
pids=()
pg_dir=
pg_started=
as_owner=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$pg_started" ]; then
    "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/load-common.sh"

# The server lays out the tables and indexes of a fresh database.
lay_out() {
  local port
  port=$(free_port)
  taskset -c "$cpus" "$server_bin" --port "$port" --db "$1" --no-access-log 2>"$work/schema.log" &
  pids+=($!)
  wait_until_up "http://127.0.0.1:$port/quarzo/time?uid=0"
  kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'
}

pg_up() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -x "$pg_bin/initdb" ] || { echo "run-rank: PostgreSQL server binaries not found"; exit 1; }
  pg_dir=$cache/pg
  if [ "$(id -u)" -eq 0 ]; then
    pg_dir=/var/tmp/quarzo-bench/pg
    as_owner=(runuser -u postgres --)
    mkdir -p "$pg_dir"; chown postgres "$pg_dir"
  fi
  mkdir -p "$pg_dir"
  if [ ! -f "$pg_dir/data/PG_VERSION" ]; then
    "${as_owner[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --auth=trust -E UTF8 \
      --no-locale >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log"; exit 1; }
  fi
  if "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" status >/dev/null 2>&1; then
    echo "run-rank: using the cluster already running in $pg_dir (left running)"
    pg_started=
    return
  fi
  taskset -c "$cpus" "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" \
    -w -t 300 -o "-k $pg_dir -p 5432 -c listen_addresses='' -c fsync=off -c max_connections=300 \
    -c shared_buffers=1GB" start >/dev/null
  pg_started=1
}

# Sets db and newest for `rows` games on `backend`, seeding them when the cache lacks them.
database() {
  local stamp
  if [ "$backend" = postgresql ]; then
    db="postgresql:///rank_$rows?host=$pg_dir&port=5432&user=postgres"
    stamp=$pg_dir/rank-$rows.newest
    if [ ! -f "$stamp" ]; then
      echo "run-rank: seeding $rows games (postgresql), once"
      psql -q -h "$pg_dir" -U postgres -d postgres -c "DROP DATABASE IF EXISTS rank_$rows" \
        -c "CREATE DATABASE rank_$rows"
      lay_out "$db"
      seed_sql "generate_series(1::bigint, %d)" "(random() * %d)::bigint" |
        psql -q -v ON_ERROR_STOP=1 "$db"
      psql -q "$db" -c "VACUUM ANALYZE"
      echo "$now" >"$stamp"
    fi
  else
    db=$cache/rank-$rows.sqlite
    stamp=$cache/rank-$rows.newest
    if [ ! -f "$stamp" ]; then
      echo "run-rank: seeding $rows games (sqlite), once"
      rm -f "$db" "$db-wal" "$db-shm"
      lay_out "$db"
      {
        echo "PRAGMA journal_mode=WAL; BEGIN;"
        seed_sql "(WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < %d) SELECT i FROM c)" \
                 "abs(random()) %% %d"
        echo "COMMIT; ANALYZE;"
      } | sed 's/ AS n(i)/ AS n/' | sqlite3 "$db"
      echo "$now" >"$stamp"
    fi
  fi
  # The seed's newest game ended one step before the time it was seeded.
  newest=$(( $(cat "$stamp") - history / rows ))
}

printf "%-10s %-9s %-6s %s\n" backend games rate "way    clients / queries / per second / latency"
for backend in $backends; do
  [ "$backend" = postgresql ] && pg_up
  for rows in $sizes; do
    database
    for run in 1:0 64:0 "64:$rate"; do
      clients=${run%:*}
      paced=${run#*:}
      per_client=$(( clients == 1 ? queries : (queries + 9) / 10 ))
      for way in period day; do
        printf "%-10s %-9s %-6s " "$backend" "$rows" "$([ "$paced" = 0 ] && echo max || echo "$paced")"
        taskset -c "$cpus" "$bench_bin" "$db" "$newest" "$way" "$clients" "$per_client" 0 "$paced"
      done
    done
  done
done
