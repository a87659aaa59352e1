#!/usr/bin/env bash
# Runs each fuzz target of BUILD for SECONDS from its seed corpus (fuzz/corpus/<target>, read
# only: new inputs go to a scratch folder), and fails when one of them finds a crash.
# usage: scripts/fuzz.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_balance fuzz_store_values fuzz_snapshot fuzz_automation fuzz_answers)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    echo "fuzz: $target for ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 "$build/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="$work/$target-" -print_final_stats=1 \
        "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1; then
        echo "fuzz: $target FAILED"
        tail -40 "$work/$target.log"
        cp "$work/$target"-* . 2>/dev/null || true
        failed=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ +DONE" "$work/$target.log" || true
done
exit $failed
