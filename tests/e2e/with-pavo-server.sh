#!/bin/sh
# Runs one end-to-end script against the local game-box server (tools/pavo-server): starts it on
# 127.0.0.1 and a free port, points the game's two endpoints at it, runs the game headless from
# a fresh data directory, stops the server and exits with the game's exit code.
#
#   with-pavo-server.sh SERVER "SERVER OPTIONS" "ENV ASSIGNMENTS" DATA GAME SCRIPT SCENE [GAME OPTIONS...]
set -u
server=$1 server_opts=$2 env_vars=$3 data=$4 game=$5 script=$6 scene=$7
shift 7

rm -rf "$data" && mkdir -p "$data" || exit 2
cd "$data" || exit 2

# shellcheck disable=SC2086  # the options are words on purpose
"$server" --host 127.0.0.1 --port 0 --game-clock $server_opts > server.out 2> server.err &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT INT TERM

# The server prints its address once it listens; give it at most ten seconds.
port=
tries=0
while [ -z "$port" ] && [ $tries -lt 100 ]; do
    port=$(sed -n 's|.*listening on http://127\.0\.0\.1:\([0-9][0-9]*\).*|\1|p' server.out)
    [ -n "$port" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    tries=$((tries + 1))
done
if [ -z "$port" ]; then
    echo "with-pavo-server: the server did not start" >&2
    cat server.err >&2
    exit 2
fi

base="http://127.0.0.1:$port"
# shellcheck disable=SC2086
env -u DISPLAY $env_vars \
    STONEDELVER_CHECK_UPDATE_URL="$base/pavo/gave/api/ApiGameActionV2.php" \
    STONEDELVER_ACTIVITY_KEY_URL="$base/pavo/admincdkey/codesapi.php" \
    "$game" --headless --seed 1 --data-dir "$data" --scene "$scene" --script "$script" "$@"
status=$?
echo "with-pavo-server: server log:" >&2
cat server.err >&2
exit $status
