#!/usr/bin/env bash
# Runs the fuzz targets, two ways:
#   ./scripts/fuzz.sh 600          every target for 600 s (the default), several workers each, all at
#                                  once, keeping a growing corpus per target in build/fuzz/corpus/<target>/
#                                  (seeded from fuzz/corpus/<target>/); executions and coverage at the end
#   ./scripts/fuzz.sh --smoke [S]  the test command's step: every target over its committed seeds and
#                                  for a bounded run of S seconds (30) after them, in a fresh working
#                                  corpus (the seeds stay as they are); the targets run side by side,
#                                  one per processor (FUZZ_JOBS=N: N at a time)
#   WORKERS=2 ./scripts/fuzz.sh 60 two workers per target
#   FUZZ_TARGETS="packets text" ./scripts/fuzz.sh 60   only these targets
# Any crash, sanitizer report, leak or broken invariant fails the run; the input is kept in
# build/fuzz/artifacts*.
set -euo pipefail
cd "$(dirname "$0")/.."

# The limits every run uses.
rss_limit_mb=2048
fuzz_flags=(-timeout=10 -rss_limit_mb=$rss_limit_mb -max_len=4096 -print_final_stats=1)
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
    # The targets run side by side: as many at a time as there are processors, so that each has one to
    # itself and does as much in its S seconds as it would alone, and as the available memory holds at
    # libFuzzer's limit per target (-rss_limit_mb). FUZZ_JOBS=N sets the number.
    available_mb=$(awk '$1 == "MemAvailable:" {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || true)
    at_once=${FUZZ_JOBS:-$cores}
    if [ -z "${FUZZ_JOBS:-}" ] && [ -n "$available_mb" ] && [ $((available_mb / rss_limit_mb)) -lt "$at_once" ]; then
        at_once=$((available_mb / rss_limit_mb))
    fi
    [ "$at_once" -ge 1 ] || at_once=1
    [ "$at_once" -le ${#targets[@]} ] || at_once=${#targets[@]}

    # One target over its seeds and then for $seconds more, in a fresh working corpus; its output goes
    # to $out/<target>.log, its exit status and wall time to $out/<target>.status.
    run_target() {
        local target=$1 dir=$2 work rc=0 began=$SECONDS
        work=$(mktemp -d)
        "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" "${fuzz_flags[@]}" \
            -artifact_prefix="$out/$target-" "$work" "$dir" >"$out/$target.log" 2>&1 || rc=$?
        rm -rf "$work"
        echo "$rc $((SECONDS - began))" >"$out/$target.status"
    }
    trap 'kill $(jobs -p) 2>/dev/null; exit 130' INT TERM
    echo "-- ${#targets[@]} targets, $at_once at a time: each over its seeds, then ${seconds}s"
    running=0
    for dir in "${targets[@]}"; do
        if [ $running -ge "$at_once" ]; then
            wait -n
            running=$((running - 1))
        fi
        target=$(basename "$dir")
        rm -f "$out/$target.status"
        run_target "$target" "$dir" &
        running=$((running + 1))
    done
    wait

    status=0
    for dir in "${targets[@]}"; do
        target=$(basename "$dir")
        log="$out/$target.log"
        read -r rc took 2>/dev/null <"$out/$target.status" || { rc="?" took="?"; }
        if [ "$rc" = 0 ]; then
            echo "-- $target: ok (${took} s)"
            { grep -E '^stat::number_of_executed_units|^#[0-9]+[[:space:]]+DONE' "$log" || true; } |
                tail -n 2 | sed 's/^/   /'
        else
            # The report from its first line (or the end of the output when none is recognised).
            echo "-- $target: FAILED (exit status $rc, ${took} s; the whole output in $log)"
            first=$(grep -n -m 1 -E 'ERROR|invariant failed|runtime error|deadly signal' "$log" 2>/dev/null |
                cut -d: -f1 || true)
            if [ -n "$first" ]; then
                sed -n "$first,$((first + 99))p" "$log" | sed 's/^/   /'
            elif [ -f "$log" ]; then
                tail -n 50 "$log" | sed 's/^/   /'
            fi
            status=1
        fi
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
