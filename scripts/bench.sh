#!/usr/bin/env bash
# Runs every whole-process benchmark and prints its figures.
set -euo pipefail
build="${1:-build}"
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    /usr/bin/time -f "peak memory: %M KiB" "$b"
done
