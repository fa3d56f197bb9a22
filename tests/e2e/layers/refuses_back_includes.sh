#!/usr/bin/env bash
# A tree of three layers: the check passes it clean, then fails it for each include that runs
# back up (data into game), that crosses from the engine into the game, that brings a game
# screen into the server, and for a folder missing from the order.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/src/{common,data,game} "$tree"/engine/core "$tree"/server
echo 'set(QUARZO_SRC_LAYERS common data game)' >"$tree/src/CMakeLists.txt"
echo '#include "common/A.h"' >"$tree/src/data/B.h"
echo '#include "data/B.h"' >"$tree/src/game/C.cpp"
echo '#include "engine/core/D.h"' >"$tree/engine/core/E.cpp"
echo '#include "common/DateTime.h"' >"$tree/server/F.cpp"

expect() {
  local want=$1 what=$2
  set +e
  out=$(QUARZO_SOURCE_DIR=$tree "$check" 2>&1)
  code=$?
  set -e
  if [ "$code" -ne "$want" ]; then
    echo "FAIL: $what: exit $code, wanted $want"
    echo "$out"
    exit 1
  fi
  echo "ok: $what"
}

expect 0 "a clean tree"
echo '#include "game/C.h"' >>"$tree/src/data/B.h"
expect 1 "data includes game"
sed -i '$d' "$tree/src/data/B.h"
echo '#include "game/C.h"' >"$tree/engine/core/G.cpp"
expect 1 "the engine includes the game"
rm "$tree/engine/core/G.cpp"
echo '#include "data/B.h"' >"$tree/server/H.cpp"
expect 1 "the server includes the store"
rm "$tree/server/H.cpp"
mkdir "$tree/src/extra"
expect 1 "a folder outside the order"
