#!/usr/bin/env bash
# Load benchmark of brickvale-server on PostgreSQL and Redis: the record submissions of
# load.sh (each signed, each a new best, so each one is a committed write) against 1, 2 and
# 4 server processes behind nginx on one PostgreSQL and one Redis (deploy/cluster.sh), and
# against the SQLite single process, in one run. Prints submissions a second, p99 and
# errors of each, where the CPU time went during each run, and what PostgreSQL's busy
# sessions were waiting for: together they say what stops the growth (a part near its
# cores' worth of CPU, or commits waiting for the disk).
#
#   bench/server/cluster_load.sh [BUILD_DIR]
#
# Needs wrk and nginx (scripts/setup.sh --bench), PostgreSQL and Redis (scripts/setup.sh),
# the build's brickvale-server and bench_signed_requests. Settings through the environment:
#   BENCH_SECONDS (20)  BENCH_CONNECTIONS (64)  BENCH_THREADS (4)  BENCH_PLAYERS (20000)
#   BENCH_PROCESSES ("1 2 4")  CLUSTER_PG_OPTIONS (passed on: "-c synchronous_commit=off" shows
#   what the disk flush of each commit costs)
# Everything listens on 127.0.0.1 and is stopped by its pid at the end.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${BENCH_SECONDS:-20}"
connections="${BENCH_CONNECTIONS:-64}"
threads="${BENCH_THREADS:-4}"
players="${BENCH_PLAYERS:-20000}"
processes="${BENCH_PROCESSES:-1 2 4}"
settings="$root/content/settings.json"
lua="$here/requests.lua"
server="$build/brickvale-server"
generator="$build/bench/server/bench_signed_requests"
for program in "$server" "$generator"; do
    [ -x "$program" ] || {
        echo "cluster_load.sh: $program is missing; build it first" >&2
        exit 1
    }
done
command -v wrk >/dev/null || {
    echo "cluster_load.sh: wrk is needed: scripts/setup.sh --bench" >&2
    exit 1
}

work="$(mktemp -d -t brickvale-cluster-load.XXXXXX)"
chmod 755 "$work"
sqlite_pid=""
cluster=""
cleanup()
{
    if [ -n "$sqlite_pid" ]; then
        kill "$sqlite_pid" 2>/dev/null || true
        wait "$sqlite_pid" 2>/dev/null || true
    fi
    [ -n "$cluster" ] && [ -e "$cluster/pids" ] && "$root/deploy/cluster.sh" stop "$cluster"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$here/common.sh"

player_key="$(openssl rand -hex 32)"
export BRICKVALE_PLAYER_KEY="$player_key"
limits=(--address-rate 1e9 --address-burst 1e9 --player-rate 1e9 --player-burst 1e9
    --max-connections-per-address 100000)

generate()
{
    "$generator" --settings "$settings" --player-key "$player_key" --players "$players" \
        --files "$threads" "$@"
}

run_wrk()
{
    local url="$1" prefix="$2" duration="$3" line
    line="$(wrk -t "$threads" -c "$connections" -d "${duration}s" -s "$lua" "$url" -- "$prefix" |
        grep '^RESULT ')" || {
        echo "cluster_load.sh: wrk gave no result for $url" >&2
        return 1
    }
    echo "${line#RESULT }"
}

# CPU seconds (user + system) used so far by the processes with the given pids and their
# children (PostgreSQL's backends are children of the postmaster).
cpu_seconds()
{
    local all=() pid
    for pid in "$@"; do
        all+=("$pid")
        all+=($(pgrep -P "$pid" || true))
    done
    local ticks=0 t
    for pid in "${all[@]}"; do
        if [ -r "/proc/$pid/stat" ]; then
            t="$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)"
            ticks=$((ticks + t))
        fi
    done
    awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", t / hz }'
}

populate()
{
    local url="$1"
    generate --kind populate --out "$work/populate"
    for _ in $(seq 40); do
        read -r _ _ _ _ _ _ _ wraps <<<"$(run_wrk "$url" "$work/populate" 5)"
        [ "$wraps" -ge "$threads" ] && return 0
    done
    echo "cluster_load.sh: $url did not take one record per player" >&2
    return 1
}

round=0
# measure LABEL URL GROUPS...: one submissions run; GROUPS are name=pid,pid,... whose CPU
# use is reported.
measure()
{
    local label="$1" url="$2"
    shift 2
    round=$((round + 1))
    generate --kind submit --round "$round" --count 1500000 --out "$work/submit"
    local before=() group pids
    for group in "$@"; do
        pids="${group#*=}"
        before+=("$(cpu_seconds ${pids//,/ })")
    done
    local out waits=""
    if [ -n "${storage_url:-}" ]; then
        # What PostgreSQL's sessions wait for, sampled through the run: a commit waiting for
        # the log to reach the disk shows as WALWrite or WALSync, a session waiting for the
        # next statement from its server as ClientRead.
        (
            sleep 1
            for _ in $(seq $((seconds * 2))); do
                psql -Atq "$storage_url" -c "SELECT COALESCE(wait_event, 'CPU') FROM
                    pg_stat_activity WHERE backend_type = 'client backend' AND
                    pid <> pg_backend_pid() AND state = 'active'" 2>/dev/null || true
                sleep 0.4
            done
        ) >"$work/waits" &
        waits=$!
    fi
    out="$(run_wrk "$url" "$work/submit" "$seconds")"
    if [ -n "$waits" ]; then
        wait "$waits" || true
    fi
    read -r rate _ _ p99 status socket requests wraps <<<"$out"
    local usage="" i=0
    for group in "$@"; do
        local after
        pids="${group#*=}"
        after="$(cpu_seconds ${pids//,/ })"
        usage+="$(awk -v n="${group%%=*}" -v a="$after" -v b="${before[$i]}" -v s="$seconds" \
            'BEGIN { printf "%s %.1f  ", n, (a - b) / s }')"
        i=$((i + 1))
    done
    printf '%-24s %10s %8s %7s %7s %9s   %s\n' "$label" "$rate" "$p99" "$status" "$socket" \
        "$requests" "$usage"
    [ "$wraps" -gt 0 ] && echo "    (files ran out: some submissions were sent twice)"
    if [ -n "$waits" ]; then
        printf '    busy PostgreSQL sessions were in: %s\n' "$(sort "$work/waits" | uniq -c |
            sort -rn | head -n 4 | awk '{ printf "%s%s %d", s, $2, $1; s = ", " }')"
    fi
    rm -f "$work"/submit.*
}

echo "brickvale-server on PostgreSQL and Redis: wrk, $connections connections, $threads threads,"
echo "${seconds} s a run; machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "CPU: CPU seconds a second (cores busy) of each part during the run"
printf '%-24s %10s %8s %7s %7s %9s   %s\n' target 'subm/s' 'p99 ms' status socket requests CPU

# --- SQLite, one process, as load.sh runs it.
port="$(free_port)"
"$server" --host 127.0.0.1 --port "$port" --data-dir "$work/sqlite" --settings "$settings" \
    "${limits[@]}" >"$work/sqlite.log" 2>&1 &
sqlite_pid=$!
for _ in $(seq 200); do
    curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port/timetimetime.php" && break
    sleep 0.05
done
populate "http://127.0.0.1:$port"
measure "SQLite, 1 process" "http://127.0.0.1:$port" "server=$sqlite_pid"
kill "$sqlite_pid"
wait "$sqlite_pid" 2>/dev/null || true
sqlite_pid=""

# --- PostgreSQL and Redis behind nginx.
for n in $processes; do
    cluster="$work/cluster-$n"
    port="$(free_port)"
    CLUSTER_ADDRESS_RATE=10000000 CLUSTER_ADDRESS_BURST=10000000 \
        CLUSTER_ADDRESS_CONNECTIONS=60000 CLUSTER_SETTINGS="$settings" \
        BRICKVALE_SERVER="$server" \
        CLUSTER_SERVER_FLAGS="--player-rate 1e9 --player-burst 1e9" \
        "$root/deploy/cluster.sh" start "$cluster" "$n" "$port" >/dev/null
    populate "http://127.0.0.1:$port"
    storage_url="$(sed -n 's/^storage=//p' "$cluster/addresses")"
    servers="$(awk '$1 ~ /^server-/ { printf "%s%s", s, $2; s = "," }' "$cluster/pids")"
    measure "PostgreSQL, $n behind nginx" "http://127.0.0.1:$port" \
        "servers=$servers" "postgres=$(awk '$1 == "postgres" { print $2 }' "$cluster/pids")" \
        "redis=$(awk '$1 == "redis" { print $2 }' "$cluster/pids")" \
        "nginx=$(awk '$1 == "nginx" { print $2 }' "$cluster/pids")"
    "$root/deploy/cluster.sh" stop "$cluster"
    cluster=""
    storage_url=""
done
