#!/usr/bin/env bash
# Runs the fuzz targets, two ways:
#   ./scripts/fuzz.sh 600          every target for 600 s (the default), several workers each, all at
#                                  once, keeping a growing corpus per target in build/fuzz/corpus/<target>/
#                                  (seeded from fuzz/corpus/<target>/); executions and coverage at the end
#   ./scripts/fuzz.sh --smoke [S]  the test command's step: one target after the other over its committed
#                                  seeds and for a bounded run of S seconds (30) after them, in a fresh
#                                  working corpus (the seeds stay as they are)
#   WORKERS=2 ./scripts/fuzz.sh 60 two workers per target
#   FUZZ_TARGETS="packets text" ./scripts/fuzz.sh 60   only these targets
# Any crash, sanitizer report, leak or broken invariant fails the run; the input is kept in
# build/fuzz/artifacts*.
set -euo pipefail
cd "$(dirname "$0")/.."

# The limits every run uses.
fuzz_flags=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1)
smoke=0
if [ "${1:-}" = "--smoke" ]; then
    smoke=1
    shift
fi
seconds=${1:-$([ $smoke = 1 ] && echo 30 || echo 600)}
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
# Without options of its own, a long run keeps the sanitizer's records small: the stack of every
# allocation and a 256 MB quarantine of freed blocks grew a worker past libFuzzer's 2 GB limit in 40
# minutes, which stopped a run that had found nothing. Its reports then show no allocation stacks; run
# the kept input through the target alone (build/fuzz/fuzz/<target>_fuzzer FILE) for the full report.
asan_defaults=detect_leaks=1:abort_on_error=1
[ $smoke = 1 ] || asan_defaults=$asan_defaults:malloc_context_size=0:quarantine_size_mb=16
export ASAN_OPTIONS=${ASAN_OPTIONS:-$asan_defaults}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if [ $smoke = 1 ]; then
    out=$build/artifacts
    mkdir -p "$out"
    status=0
    for dir in "${targets[@]}"; do
        target=$(basename "$dir")
        work=$(mktemp -d)
        log="$out/$target.log"
        echo "-- $target: corpus, then ${seconds}s"
        if "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" "${fuzz_flags[@]}" \
            -artifact_prefix="$out/$target-" "$work" "$dir" >"$log" 2>&1; then
            grep -E '^stat::number_of_executed_units|^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 2 | sed 's/^/   /'
        else
            echo "   FAILED: $target (see $log)"
            grep -E 'ERROR|invariant failed|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/   /'
            status=1
        fi
        rm -rf "$work"
    done
    exit $status
fi

pids=()
for dir in "${targets[@]}"; do
    target=$(basename "$dir")
    corpus=$build/corpus/$target
    logs=$build/logs/$target
    mkdir -p "$corpus" "$logs"
    rm -f "$logs"/fuzz-*.log
    echo "-- $target: ${seconds}s, $workers workers"
    (cd "$logs" && "$OLDPWD/$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" "${fuzz_flags[@]}" \
        -jobs="$workers" -workers="$workers" \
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
