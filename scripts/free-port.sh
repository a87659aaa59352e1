# Sourced by the scripts that start servers (the benchmarks, the cluster): a port nothing
# listens on, picked at random below the ephemeral range, where closed client connections
# linger.
free_port()
{
    local port
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 12000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    echo "$(basename "$0"): no free port found" >&2
    return 1
}
