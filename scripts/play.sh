#!/usr/bin/env bash
# Opens the game in a window against the local game services: when nothing answers on the
# port of content/settings.json, a brickvale-server is started for this session and stopped
# when the game closes. Extra arguments go to the game: make play ARGS="--game Korvid"
set -euo pipefail
build="${1:-build}"
shift || true
here="$(cd "$(dirname "$0")/.." && pwd)"
port=8787
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"

server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT

answers() {
    curl -fsS --max-time 1 "http://127.0.0.1:$port/timetimetime.php" >/dev/null 2>&1
}

if [ -x "$build/brickvale-server" ] && ! answers; then
    mkdir -p "$data_home/brickvale-server"
    "$build/brickvale-server" --port "$port" --settings "$here/content/settings.json" \
        --data-dir "$data_home/brickvale-server" >>"$data_home/brickvale-server/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 50); do
        answers && break
        sleep 0.1
    done
    answers || echo "play: the local game server did not start (see $data_home/brickvale-server/server.log)" >&2
    # The server answers the configuration download with what was published; a fresh one has
    # nothing, so it gets the shipped configuration, as a live server would have it.
    "$build/brickvale-server" admin --data-dir "$data_home/brickvale-server" \
        publish-config "$here/content/balance.json" >/dev/null 2>&1 || true
fi

"$build/brickvale" ${ARGS:-} "$@"
