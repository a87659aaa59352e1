#!/usr/bin/env bash
# Load benchmark of brickvale-server, as a whole process on loopback, measured with wrk:
#   - record submissions, each correctly signed and each a new best of its player, so every
#     one is written to the database;
#   - leader-list reads: submissions that beat nothing, answered with the leader list and
#     writing nothing;
# and, in the same run and in alternating rounds, the same load against two ceilings of
# this machine: nginx serving a file of the leader-list answer's size, and a minimal
# cpp-httplib handler (bench_http_ceiling) answering the same bytes with the server's thread
# pool settings. Prints each run, the medians over the rounds, the median ratios of the
# server's rates to the ceilings' and how they compare with the goals.
#
#   bench/server/load.sh [BUILD_DIR]
#
# Needs wrk and nginx (scripts/setup.sh --bench) and the build's brickvale-server,
# bench_http_ceiling and bench_signed_requests. Settings through the environment:
#   BENCH_ROUNDS (3)  BENCH_SECONDS (20)  BENCH_CONNECTIONS (64)  BENCH_THREADS (4)
#   BENCH_PLAYERS (60000)
# Everything it starts listens on 127.0.0.1 only and is stopped by its pid at the end; the
# database, the nginx prefix and the request files live in a temporary folder removed then.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"

rounds="${BENCH_ROUNDS:-3}"
seconds="${BENCH_SECONDS:-20}"
connections="${BENCH_CONNECTIONS:-64}"
threads="${BENCH_THREADS:-4}"
players="${BENCH_PLAYERS:-60000}"
settings="$root/content/settings.json"
lua="$here/requests.lua"

server="$build/brickvale-server"
ceiling="$build/bench/server/bench_http_ceiling"
generator="$build/bench/server/bench_signed_requests"
for program in "$server" "$ceiling" "$generator"; do
    if [ ! -x "$program" ]; then
        echo "load.sh: $program is missing; build it first" >&2
        exit 1
    fi
done
nginx="$(command -v nginx || true)"
[ -z "$nginx" ] && [ -x /usr/sbin/nginx ] && nginx=/usr/sbin/nginx
if ! command -v wrk >/dev/null || [ -z "$nginx" ]; then
    echo "load.sh: wrk and nginx are needed: run scripts/setup.sh --bench" >&2
    exit 1
fi

work="$(mktemp -d -t brickvale-load.XXXXXX)"
pids=()
cleanup()
{
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$here/common.sh"

# Waits until the address answers (any status), up to ten seconds.
wait_ready()
{
    local url="$1" pid="$2"
    for _ in $(seq 200); do
        if curl -s -o /dev/null --max-time 1 "$url"; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "load.sh: the process for $url ended early" >&2
            return 1
        fi
        sleep 0.05
    done
    echo "load.sh: $url does not answer" >&2
    return 1
}

# One wrk run; prints its RESULT fields:
#   rate p50 p90 p99 status-errors socket-errors requests wraps
run_wrk()
{
    local url="$1" prefix="$2" duration="$3"
    local line
    line="$(wrk -t "$threads" -c "$connections" -d "${duration}s" -s "$lua" "$url" -- "$prefix" |
        grep '^RESULT ')" || {
        echo "load.sh: wrk gave no result for $url" >&2
        return 1
    }
    echo "${line#RESULT }"
}

# The server's player key, shared with the generator so that it can sign as each player.
player_key="$(openssl rand -hex 32)"

generate()
{
    "$generator" --settings "$settings" --player-key "$player_key" --players "$players" \
        --files "$threads" "$@"
}

# median FORMAT: the median of the numbers on the input, printed with FORMAT.
median()
{
    sort -g | awk -v f="$1" '{ v[NR] = $1 } END { if (NR == 0) exit 1;
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf f "\n", m }'
}

# --- Start the server on an empty database and give every player a row.
server_port="$(free_port)"
# The limits stay on, set so high that they only cost their bookkeeping: every request of
# the benchmark comes from one address, and a player sends far more than a player would.
BRICKVALE_PLAYER_KEY="$player_key" "$server" --host 127.0.0.1 --port "$server_port" \
    --data-dir "$work/data" --settings "$settings" \
    --address-rate 1e9 --address-burst 1e9 --player-rate 1e9 --player-burst 1e9 \
    --max-connections-per-address 100000 \
    >"$work/server.log" 2>&1 &
pids+=("$!")
server_url="http://127.0.0.1:$server_port"
wait_ready "$server_url/timetimetime.php" "${pids[-1]}"

generate --kind populate --out "$work/populate"
# A read for finding the answer's size, with numbers of its own (a number is taken once).
generate --kind read --round 0 --count "$threads" --out "$work/probe"
# Until every thread has been through its file once: then each player has a row, and the
# rounds after it also serve to warm the server up.
for attempt in 1 2 3 4 5 6; do
    out="$(run_wrk "$server_url" "$work/populate" 5)"
    read -r _ _ _ _ _ _ _ wraps <<<"$out"
    [ "$wraps" -ge "$threads" ] && break
    if [ "$attempt" -eq 6 ]; then
        echo "load.sh: the server did not take one record per player in 30 s" >&2
        exit 1
    fi
done

# The ceilings answer what a leader-list read gets, byte for byte.
first_read="$(head -n 1 "$work/probe.0")"
status="$(curl -s -o "$work/answer.json" -w '%{http_code}' "$server_url$first_read")"
if [ "$status" != 200 ]; then
    echo "load.sh: a signed leader-list read was answered $status" >&2
    exit 1
fi
answer_bytes="$(wc -c <"$work/answer.json")"

# --- nginx as an unprivileged process with a prefix of its own.
nginx_port="$(free_port)"
prefix="$work/nginx"
mkdir -p "$prefix/html" "$prefix/temp"
cp "$work/answer.json" "$prefix/html/answer.json"
cat >"$prefix/nginx.conf" <<EOF
daemon off;
worker_processes auto;
pid $prefix/nginx.pid;
error_log $prefix/error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    default_type "application/json; charset=utf-8";
    tcp_nodelay on;
    keepalive_requests 1000;
    client_body_temp_path $prefix/temp/body;
    proxy_temp_path $prefix/temp/proxy;
    fastcgi_temp_path $prefix/temp/fastcgi;
    uwsgi_temp_path $prefix/temp/uwsgi;
    scgi_temp_path $prefix/temp/scgi;
    server {
        listen 127.0.0.1:$nginx_port;
        root $prefix/html;
        location / { rewrite ^ /answer.json break; }
    }
}
EOF
nginx_command=("$nginx" -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/error.log")
if [ "$(id -u)" -eq 0 ]; then
    # Run as root, drop to nobody: nginx needs no privilege for a port above 1023.
    chmod 755 "$work"
    chown -R nobody "$prefix"
    nginx_command=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${nginx_command[@]}")
fi
"${nginx_command[@]}" &
pids+=("$!")
nginx_url="http://127.0.0.1:$nginx_port"
wait_ready "$nginx_url/" "${pids[-1]}"

# --- The minimal handler.
ceiling_port="$(free_port)"
"$ceiling" --port "$ceiling_port" --body "$work/answer.json" >"$work/ceiling.log" 2>&1 &
pids+=("$!")
ceiling_url="http://127.0.0.1:$ceiling_port"
wait_ready "$ceiling_url/" "${pids[-1]}"

run_wrk "$nginx_url" "$work/probe" 3 >/dev/null
run_wrk "$ceiling_url" "$work/probe" 3 >/dev/null

echo "brickvale-server load benchmark: wrk, $connections connections, $threads threads," \
    "${seconds} s a run, $rounds rounds"
echo "machine: $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
echo "players: $players over 6 games; leader-list answer: $answer_bytes bytes"
echo "status: answers with status 400 or above, as wrk counts them (none of the targets has"
echo "any 1xx or 3xx answer); socket: connect, read and write errors and time-outs"
echo
printf '%-5s %-20s %10s %8s %8s %8s %7s %7s %9s\n' round target 'req/s' 'p50 ms' 'p90 ms' \
    'p99 ms' 'status' 'socket' requests
results="$work/results"
: >"$results"
submit_lines=1200000
read_lines=1200000
for round in $(seq "$rounds"); do
    # Written before the round, so that no signing happens while it is measured; enough
    # lines that none is sent twice (a second send would be refused as a replay).
    generate --kind submit --round "$round" --count "$submit_lines" --out "$work/submit"
    generate --kind read --round "$round" --count "$read_lines" --out "$work/read"
    for target in submissions reads nginx minimal; do
        case "$target" in
            submissions) url="$server_url" file="$work/submit" ;;
            reads) url="$server_url" file="$work/read" ;;
            nginx) url="$nginx_url" file="$work/read" ;;
            minimal) url="$ceiling_url" file="$work/read" ;;
        esac
        out="$(run_wrk "$url" "$file" "$seconds")"
        read -r rate p50 p90 p99 status socket requests wraps <<<"$out"
        echo "$round $target $rate $p50 $p90 $p99 $status $socket $requests $wraps" >>"$results"
        label="$target"
        case "$target" in
            submissions | reads) label="server $target" ;;
            nginx) label="nginx static file" ;;
            minimal) label="minimal handler" ;;
        esac
        printf '%-5s %-20s %10s %8s %8s %8s %7s %7s %9s' "$round" "$label" "$rate" "$p50" \
            "$p90" "$p99" "$status" "$socket" "$requests"
        if [ "$target" = submissions ] && [ "$wraps" -gt 0 ]; then
            printf '  (files ran out: some submissions were sent twice)'
        fi
        echo
        if [ "$target" = submissions ]; then
            submit_lines=$((requests * 3 / 2 > submit_lines ? requests * 3 / 2 : submit_lines))
        fi
        if [ "$target" = reads ]; then
            if [ "$wraps" -gt 0 ]; then
                printf '      (files ran out: some reads were sent twice and refused)\n'
            fi
            read_lines=$((requests * 3 / 2 > read_lines ? requests * 3 / 2 : read_lines))
        fi
    done
    rm -f "$work"/submit.* "$work"/read.*
done

field()
{
    # field TARGET COLUMN: the column (3 = rate ... 8 = socket errors) of every round
    awk -v t="$1" -v c="$2" '$2 == t { print $c }' "$results"
}
ratio()
{
    # ratio SERVER CEILING: the server's rate over the ceiling's, round by round
    awk -v a="$1" -v b="$2" '$2 == a { r[$1] = $3 } $2 == b { c[$1] = $3 }
        END { for (k in r) if (c[k] > 0) printf "%.3f\n", r[k] / c[k] }' "$results"
}

echo
echo "medians over $rounds rounds"
for target in submissions reads nginx minimal; do
    printf '  %-12s %10s req/s   p50 %s ms   p90 %s ms   p99 %s ms\n' "$target" \
        "$(field "$target" 3 | median %.1f)" "$(field "$target" 4 | median %.3f)" \
        "$(field "$target" 5 | median %.3f)" "$(field "$target" 6 | median %.3f)"
done
echo "median ratios (the server's rate over the ceiling's in the same round)"
submit_nginx="$(ratio submissions nginx | median %.3f)"
submit_minimal="$(ratio submissions minimal | median %.3f)"
read_nginx="$(ratio reads nginx | median %.3f)"
read_minimal="$(ratio reads minimal | median %.3f)"
echo "  submissions / nginx            $submit_nginx"
echo "  submissions / minimal handler  $submit_minimal"
echo "  reads / nginx                  $read_nginx"
echo "  reads / minimal handler        $read_minimal"

submit_rate="$(field submissions 3 | median %.1f)"
submit_p99="$(field submissions 6 | median %.3f)"
errors="$(awk '$2 == "submissions" || $2 == "reads" { n += $7 + $8 } END { print n + 0 }' \
    "$results")"
verdict()
{
    if awk "BEGIN { exit !($1) }"; then echo met; else echo MISSED; fi
}
echo "goals"
echo "  submissions at least 10000 req/s:        $submit_rate  $(verdict "$submit_rate >= 10000")"
echo "  submissions p99 under 20 ms:             $submit_p99  $(verdict "$submit_p99 < 20")"
echo "  no errors (server, all runs):            $errors  $(verdict "$errors == 0")"
echo "  reads at 50% of the minimal handler:     $read_minimal  $(verdict "$read_minimal >= 0.5")"
