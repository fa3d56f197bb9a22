#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the server tests and writes its connection URL to
# STATE/url. When no cluster can be started it writes the reason to STATE/skip-reason and still
# succeeds, so the PostgreSQL cases skip with that message instead of failing.
set -u
state=${1:?usage: pg-start.sh STATE_DIR}
rm -rf "$state"
mkdir -p "$state"

skip() {
  echo "$*" > "$state/skip-reason"
  echo "pg-start: $*"
  exit 0
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ ! -x "$bindir/initdb" ] && command -v initdb >/dev/null 2>&1; then
  bindir=$(dirname "$(readlink -f "$(command -v initdb)")")
fi
[ -x "$bindir/initdb" ] || skip "PostgreSQL server binaries not found (Debian package postgresql)"

work=$(mktemp -d /tmp/quarzo-pg.XXXXXX)
echo "$work" > "$state/dir"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # initdb refuses to run as root: the cluster belongs to the postgres account.
  id postgres >/dev/null 2>&1 || skip "running as root and there is no postgres account"
  chown postgres "$work"
  as_owner=(runuser -u postgres --)
fi

"${as_owner[@]}" "$bindir/initdb" -D "$work/data" -U postgres --auth=trust -E UTF8 --no-locale \
  > "$work/initdb.log" 2>&1 || skip "initdb failed: $(tail -n 3 "$work/initdb.log" | tr '\n' ' ')"

# Unix socket only (no TCP port to collide with), in a directory of our own. fsync is off for
# tests, whose cluster lives for one run; the load benchmark sets PG_FSYNC=on.
port=5432
fsync=${PG_FSYNC:-off}
"${as_owner[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-k $work -p $port -c listen_addresses='' -c fsync=$fsync -c max_connections=300" start \
  > "$work/pg_ctl.log" 2>&1 || skip "PostgreSQL did not start: $(tail -n 3 "$work/server.log" | tr '\n' ' ')"

echo "$bindir" > "$state/bindir"
echo "postgresql:///postgres?host=$work&port=$port&user=postgres" > "$state/url"
echo "pg-start: PostgreSQL running with its socket in $work"
