#!/usr/bin/env bash
# Runs the whole ctest suite three times while two busy processes load both cores, and prints the
# failures of each round. A test whose verdict depends on how the machine schedules it shows here.
#   bench/suite-under-load.sh [ROUNDS] [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-3}
BUILD_DIR=${2:-${KX_BUILD_DIR:-build}}
[ -d "$BUILD_DIR" ] || { echo "no build in $BUILD_DIR: run ./kx build first" >&2; exit 2; }

busy=()
stop_busy() { [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null; wait 2>/dev/null; }
trap stop_busy EXIT
for _ in 1 2; do
    ( while :; do :; done ) &
    busy+=($!)
done

total=0
for round in $(seq 1 "$ROUNDS"); do
    log=$(mktemp)
    start=$(date +%s)
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" -j "$(nproc)" >"$log" 2>&1
    failed=$(grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception)' "$log" | sed 's/^ *//')
    count=0
    [ -n "$failed" ] && count=$(printf '%s\n' "$failed" | wc -l)
    summary=$(grep -E 'tests passed' "$log" | tail -1)
    echo "round $round: $count failed ($summary) in $(( $(date +%s) - start )) s"
    [ -n "$failed" ] && printf '%s\n' "$failed" | sed 's/^/    /'
    total=$((total + count))
    rm -f "$log"
done
echo "under load: $total failures in $ROUNDS rounds"
[ "$total" -eq 0 ]
