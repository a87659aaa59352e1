#!/usr/bin/env bash
# Two whole-process benchmarks of brickvale-server against what an outsider does, on
# loopback:
#   - new connections: wrk with "Connection: close", so that every request opens a
#     connection of its own (64 at a time, 8 s): latency, time-outs, and the kernel's count
#     of connections dropped because the listen queue was full;
#   - slow drip: 64 holders sending a byte every 4 s (bench_slow_drip) while a player from
#     127.0.0.2 asks for the time every 20 ms on a new connection (20 s).
#
#   bench/server/hostile.sh [BUILD_DIR]
#
# Settings through the environment: BENCH_SERVER (the build's brickvale-server; another
# binary can be measured the same way), BENCH_SERVER_FLAGS (by default the per-address limits
# are raised out of the way: every request here comes from one address), BENCH_SECONDS (8),
# BENCH_CONNECTIONS (64), BENCH_THREADS (4). Needs wrk (scripts/setup.sh --bench).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
server="${BENCH_SERVER:-$build/brickvale-server}"
flags="${BENCH_SERVER_FLAGS---address-rate 1e9 --address-burst 1e9 --max-connections-per-address 100000}"
seconds="${BENCH_SECONDS:-8}"
connections="${BENCH_CONNECTIONS:-64}"
threads="${BENCH_THREADS:-4}"
drip="$build/bench/server/bench_slow_drip"
for program in "$server" "$drip"; do
    if [ ! -x "$program" ]; then
        echo "hostile.sh: $program is missing; build it first" >&2
        exit 1
    fi
done
command -v wrk >/dev/null || {
    echo "hostile.sh: wrk is needed: run scripts/setup.sh --bench" >&2
    exit 1
}

work="$(mktemp -d -t brickvale-hostile.XXXXXX)"
server_pid=""
cleanup()
{
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$here/common.sh"

start_server()
{
    port="$(free_port)"
    # shellcheck disable=SC2086 # the flags are words
    "$server" --host 127.0.0.1 --port "$port" --data-dir "$work/data-$port" \
        --settings "$root/content/settings.json" $flags >"$work/server-$port.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 200); do
        curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$port/timetimetime.php" && return 0
        sleep 0.05
    done
    echo "hostile.sh: the server does not answer:" >&2
    cat "$work/server-$port.log" >&2
    exit 1
}

stop_server()
{
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
}

overflows()
{
    nstat -az TcpExtListenOverflows 2>/dev/null | awk '/ListenOverflows/ { print $2 }'
}

echo "brickvale-server hostile benchmarks: $server"
echo "server flags: ${flags:-(none)}"
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo

start_server
cat >"$work/close.lua" <<'LUA'
wrk.headers["Connection"] = "close"
function done(summary, latency, requests)
    local e = summary.errors
    io.write(string.format("RESULT %.1f %.3f %.3f %.3f %.3f %d %d %d %d %d\n",
        summary.requests / (summary.duration / 1e6),
        latency:percentile(50) / 1000, latency:percentile(90) / 1000,
        latency:percentile(99) / 1000, latency.max / 1000,
        e.connect, e.read, e.write, e.timeout, e.status))
end
LUA
before="$(overflows)"
line="$(wrk -t "$threads" -c "$connections" -d "${seconds}s" --timeout 2s -s "$work/close.lua" \
    "http://127.0.0.1:$port/timetimetime.php" | grep '^RESULT ')"
after="$(overflows)"
read -r _ rate p50 p90 p99 max connect read write timeout status <<<"$line"
dropped=$((${after:-0} - ${before:-0}))
echo "new connection per request: $connections at a time, $seconds s"
printf '  %s req/s   p50 %s ms   p90 %s ms   p99 %s ms   max %s ms\n' "$rate" "$p50" "$p90" \
    "$p99" "$max"
echo "  errors: connect $connect, read $read, write $write, time-outs $timeout, status $status"
echo "  listen-queue overflows (whole machine, during the run): $dropped"
verdict="met"
awk "BEGIN { exit !($p99 < 20 && $timeout == 0) }" || verdict="MISSED"
echo "  goal (p99 under 20 ms, no time-outs): $verdict"
stop_server
echo

start_server
"$drip" --port "$port"
stop_server
