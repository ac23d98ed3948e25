#!/usr/bin/env bash
# Runs every fuzz target for a given number of seconds (default 600), several workers each, keeping
# a growing corpus per target in build/fuzz/corpus/<target>/ (seeded from fuzz/corpus/<target>/).
# Prints executions and coverage per target at the end.
#   ./scripts/fuzz.sh 600          every target, ten minutes each, all at once
#   WORKERS=2 ./scripts/fuzz.sh 60 two workers per target
#   FUZZ_TARGETS="packets text" ./scripts/fuzz.sh 60   only these targets
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
cores=$(nproc)
if [ -n "${FUZZ_TARGETS:-}" ]; then
    targets=()
    for t in $FUZZ_TARGETS; do targets+=("fuzz/corpus/$t/"); done
else
    targets=(fuzz/corpus/*/)
fi
workers=${WORKERS:-$(((cores - 1) / ${#targets[@]} > 0 ? (cores - 1) / ${#targets[@]} : 1))}

build=${FUZZ_BUILD_DIR:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

pids=()
for dir in "${targets[@]}"; do
    target=$(basename "$dir")
    corpus=$build/corpus/$target
    logs=$build/logs/$target
    mkdir -p "$corpus" "$logs"
    rm -f "$logs"/fuzz-*.log
    echo "-- $target: ${seconds}s, $workers workers"
    (cd "$logs" && "$OLDPWD/$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=4096 -jobs="$workers" -workers="$workers" -print_final_stats=1 \
        -artifact_prefix="$OLDPWD/$build/artifacts-$target-" "$OLDPWD/$corpus" "$OLDPWD/$dir" \
        >run.out 2>&1) &
    pids+=($!)
done

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

echo
printf '%-12s %14s %8s %10s %s\n' target executions cov ft result
for dir in "${targets[@]}"; do
    target=$(basename "$dir")
    logs=$build/logs/$target
    execs=$(grep -h '^stat::number_of_executed_units' "$logs"/fuzz-*.log 2>/dev/null | awk '{s += $2} END {print s + 0}')
    # Status lines are "#<runs><tab or blank>EVENT cov: N ft: N ..."; the best over all workers counts.
    last=$(grep -h -E '^#[0-9]+[[:space:]]' "$logs"/fuzz-*.log 2>/dev/null | grep -o 'cov: [0-9]*\|ft: [0-9]*' || true)
    cov=$(echo "$last" | awk '$1 == "cov:" {print $2}' | sort -n | tail -n 1)
    ft=$(echo "$last" | awk '$1 == "ft:" {print $2}' | sort -n | tail -n 1)
    if grep -q -E 'ERROR: |invariant failed|runtime error' "$logs"/fuzz-*.log 2>/dev/null; then
        result=FAULT
        status=1
    else
        result=ok
    fi
    printf '%-12s %14s %8s %10s %s\n' "$target" "$execs" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
