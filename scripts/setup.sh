#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only those missing.
# With --bench it installs the load benchmark's tools instead (wrk and nginx), with --fuzz
# clang and its libFuzzer runtime, with --package the checks `make package-check` runs on the
# Debian packages (desktop-file-utils, appstream, lintian); nobody else needs them, so a plain
# set-up leaves them out.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev libsqlite3-dev
    libcpp-httplib-dev libboost-dev libspdlog-dev libfmt-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev libpq-dev libhiredis-dev libdbus-1-dev
    fonts-dejavu-core xvfb xauth xdotool openssl sqlite3 curl clang-format
    file postgresql redis-server nginx
    # A notification daemon for the window check of the timer notifications.
    dunst
)
bench_packages=(wrk nginx)
package_packages=(desktop-file-utils appstream lintian)
# `make fuzz`: clang with its libFuzzer runtime (16: 14 cannot capture structured bindings).
fuzz_packages=(clang-16 libclang-rt-16-dev)

case "${1:-}" in
    "") ;;
    --bench) packages=("${bench_packages[@]}") ;;
    --package) packages=("${package_packages[@]}") ;;
    --fuzz) packages=("${fuzz_packages[@]}") ;;
    *)
        echo "usage: $0 [--bench|--package|--fuzz]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
