#!/usr/bin/env bash
# Starts the game in a window. Extra arguments go to the game: make play ARGS="--game Korvid"
set -euo pipefail
build="${1:-build}"
shift || true
exec "$build/brickvale" ${ARGS:-} "$@"
