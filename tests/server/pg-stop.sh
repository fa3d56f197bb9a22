#!/usr/bin/env bash
# Stops the cluster that pg-start.sh started and removes its files.
set -u
state=${1:?usage: pg-stop.sh STATE_DIR}
[ -f "$state/dir" ] || exit 0
work=$(cat "$state/dir")
if [ -f "$state/bindir" ]; then
  as_owner=()
  [ "$(id -u)" -eq 0 ] && as_owner=(runuser -u postgres --)
  "${as_owner[@]}" "$(cat "$state/bindir")/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1
fi
case "$work" in
  /tmp/quarzo-pg.*) rm -rf "$work" ;;
esac
rm -rf "$state"
echo "pg-stop: stopped"
