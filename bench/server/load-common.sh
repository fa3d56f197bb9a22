# Shared by the load benchmarks: free ports, waiting for a server, and a database seeded with
# `rows` games of `players` players. The caller sets here, work, backend, rows, players,
# server_bin and the array pids (processes to stop on exit).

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
  echo "$(basename "$0"): nothing answers at $1"; exit 1
}

now=$(date -u +%s)
seed_sql() {
  # Players, then games spread over the last `history` seconds (by default 5 s a game, so 58 days
  # for 1,000,000 games): 2 levels, scores plausible for their goals.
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
FROM (SELECT i, $(printf "$random" 100) AS g, $now - i * ${history:-$((rows * 5))} / $rows AS t
      FROM $(printf "$series" $rows) AS n(i)) AS s;
SQL
}

# Lays out a fresh database with the server itself, then adds the rows in one bulk statement.
# Sets db (a SQLite path or a PostgreSQL URL).
seed_database() {
  echo "$(basename "$0"): seeding $rows game rows ($backend)"
  start_seed=$(date +%s)
  if [ "$backend" = postgresql ]; then
    # Commits are flushed to disk, as they would be in service.
    PG_FSYNC=on bash "$here/../../tests/server/pg-start.sh" "$work/pg" >/dev/null
    [ -f "$work/pg/url" ] || { echo "$(basename "$0"): PostgreSQL: $(cat "$work/pg/skip-reason")"; exit 1; }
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
  echo "$(basename "$0"): seeded in $(( $(date +%s) - start_seed )) s"
}
