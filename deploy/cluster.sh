#!/usr/bin/env bash
# Runs brickvale-server as several processes on this machine behind one address: PostgreSQL
# and Redis for the shared data, N servers, nginx balancing over them, all in one folder of
# their own (made by `start`, removed by `stop`). The packages' programs are used as they
# are installed; nothing is set up system-wide. PostgreSQL refuses to run as root: under
# root the cluster belongs to the postgres account (through runuser) and nginx drops to
# nobody; otherwise everything runs as the current user.
#
#   deploy/cluster.sh start DIR [N] [PORT]   N servers (2) behind 127.0.0.1:PORT (8080)
#   deploy/cluster.sh stop DIR               stops what start started, by its pids
#   deploy/cluster.sh status DIR
#
# Environment: BRICKVALE_SERVER (the program; build/brickvale-server by default),
# CLUSTER_SETTINGS (content/settings.json), CLUSTER_THREADS (64, per server),
# CLUSTER_STORAGE_CONNECTIONS (16, per server: PostgreSQL's and Redis's sessions),
# CLUSTER_ADDRESS_RATE / CLUSTER_ADDRESS_BURST / CLUSTER_ADDRESS_CONNECTIONS (50 / 200 /
# 64: the limits per player address, kept by nginx), CLUSTER_SERVER_FLAGS (more flags for
# every server), CLUSTER_PG_OPTIONS (more PostgreSQL settings, "-c name=value"). The player key all servers sign with is made once in DIR/data.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

usage()
{
    echo "usage: $0 start DIR [N] [PORT] | stop DIR | status DIR" >&2
    exit 2
}

[ $# -ge 2 ] || usage
command="$1"
dir="$2"

pg_bin()
{
    local best=""
    for bin in /usr/lib/postgresql/*/bin; do
        [ -x "$bin/initdb" ] && best="$bin"
    done
    [ -n "$best" ] || {
        echo "cluster.sh: PostgreSQL is not installed (scripts/setup.sh)" >&2
        exit 1
    }
    echo "$best"
}

# Runs a command as the cluster's owner.
as_owner()
{
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

. "$here/../scripts/free-port.sh"

wait_port()
{
    local port="$1" what="$2"
    for _ in $(seq 300); do
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            return 0
        fi
        sleep 0.05
    done
    echo "cluster.sh: $what does not answer on port $port" >&2
    return 1
}

start()
{
    local count="${1:-2}" port="${2:-8080}"
    local server="${BRICKVALE_SERVER:-$root/build/brickvale-server}"
    local settings="${CLUSTER_SETTINGS:-$root/content/settings.json}"
    [ -x "$server" ] || {
        echo "cluster.sh: $server is missing; build it first" >&2
        exit 1
    }
    if [ -e "$dir/pids" ]; then
        echo "cluster.sh: $dir already holds a running cluster; stop it first" >&2
        exit 1
    fi
    local bin owner
    bin="$(pg_bin)"
    owner="$(id -un)"
    [ "$(id -u)" -eq 0 ] && owner=postgres
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    chmod 755 "$dir"
    : >"$dir/pids"

    # PostgreSQL: a cluster of its own, reached over loopback TCP and a socket in DIR.
    local pg_port
    pg_port="$(free_port)"
    mkdir -p "$dir/pg"
    [ "$(id -u)" -eq 0 ] && chown postgres "$dir/pg"
    as_owner "$bin/initdb" -D "$dir/pg/data" -U "$owner" -A trust -E UTF8 --no-locale \
        >"$dir/pg/initdb.log" 2>&1
    as_owner "$bin/pg_ctl" -D "$dir/pg/data" -w -l "$dir/pg/postgres.log" \
        -o "-p $pg_port -k $dir/pg -c listen_addresses=127.0.0.1 -c max_connections=300 ${CLUSTER_PG_OPTIONS:-}" \
        start >/dev/null
    echo "postgres $(head -n 1 "$dir/pg/data/postmaster.pid")" >>"$dir/pids"
    local storage="postgresql://$owner@127.0.0.1:$pg_port/postgres"

    # Redis: the rankings only; the servers rebuild it from PostgreSQL, so nothing is saved.
    local redis_port
    redis_port="$(free_port)"
    redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no \
        --dir "$dir" --logfile "$dir/redis.log" --daemonize no &
    echo "redis $!" >>"$dir/pids"
    wait_port "$redis_port" Redis
    local rankings="redis://127.0.0.1:$redis_port"

    # The servers. The first makes the schema and the player key; the others start after it
    # and share both.
    mkdir -p "$dir/data"
    local servers="" server_port i
    for i in $(seq "$count"); do
        server_port="$(free_port)"
        # shellcheck disable=SC2086
        "$server" --host 127.0.0.1 --port "$server_port" --data-dir "$dir/data" \
            --settings "$settings" --storage "$storage" --rankings "$rankings" \
            --threads "${CLUSTER_THREADS:-64}" \
            --storage-connections "${CLUSTER_STORAGE_CONNECTIONS:-16}" \
            --address-rate 0 --max-connections-per-address 1000000 \
            ${CLUSTER_SERVER_FLAGS:-} >"$dir/server-$i.log" 2>&1 &
        echo "server-$i $! $server_port" >>"$dir/pids"
        wait_port "$server_port" "server $i"
        servers+="        server 127.0.0.1:$server_port max_fails=1 fail_timeout=2s;"$'\n'
    done

    # nginx, as an unprivileged process with a prefix of its own.
    local prefix="$dir/nginx"
    mkdir -p "$prefix/temp"
    SERVERS="$servers" PREFIX="$prefix" LISTEN="127.0.0.1:$port" \
        RATE="${CLUSTER_ADDRESS_RATE:-50}" BURST="${CLUSTER_ADDRESS_BURST:-200}" \
        CONNECTIONS="${CLUSTER_ADDRESS_CONNECTIONS:-64}" \
        awk '{ for (k in ENVIRON) gsub("@" k "@", ENVIRON[k]); print }' \
        "$here/nginx.conf.in" >"$prefix/nginx.conf"
    local nginx
    nginx="$(command -v nginx || echo /usr/sbin/nginx)"
    local run_nginx=("$nginx" -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/error.log")
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody "$prefix"
        run_nginx=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${run_nginx[@]}")
    fi
    "${run_nginx[@]}" &
    echo "nginx $!" >>"$dir/pids"
    wait_port "$port" nginx
    {
        echo "storage=$storage"
        echo "rankings=$rankings"
        echo "address=http://127.0.0.1:$port"
    } >"$dir/addresses"
    echo "cluster: $count servers behind http://127.0.0.1:$port (in $dir)"
}

stop()
{
    [ -e "$dir/pids" ] || {
        echo "cluster.sh: no cluster in $dir" >&2
        exit 1
    }
    # nginx first, so that no request reaches a server that is going; PostgreSQL last.
    local name pid
    tac "$dir/pids" | while read -r name pid _; do
        case "$name" in
            postgres)
                as_owner "$(pg_bin)/pg_ctl" -D "$dir/pg/data" -w -m fast stop >/dev/null ||
                    true
                ;;
            *)
                kill "$pid" 2>/dev/null || true
                for _ in $(seq 100); do
                    kill -0 "$pid" 2>/dev/null || break
                    sleep 0.05
                done
                ;;
        esac
    done
    rm -rf "$dir"
}

status()
{
    [ -e "$dir/pids" ] || {
        echo "no cluster in $dir"
        exit 1
    }
    local name pid
    while read -r name pid _; do
        if kill -0 "$pid" 2>/dev/null; then
            echo "$name $pid running"
        else
            echo "$name $pid gone"
        fi
    done <"$dir/pids"
}

case "$command" in
    start) start "${3:-}" "${4:-}" ;;
    stop) stop ;;
    status) status ;;
    *) usage ;;
esac
