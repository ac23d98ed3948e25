#!/usr/bin/env bash
# The test command's fuzz step: builds the fuzz preset, then runs every target over its committed
# seed corpus and for a short bounded run after it (FUZZ_SECONDS each, 30 by default). Any crash,
# sanitizer report, leak or broken invariant fails the step; the input that caused it is kept in
# build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD_DIR:-build/fuzz}
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build"

out=$build/artifacts
mkdir -p "$out"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
for dir in fuzz/corpus/*/; do
    target=$(basename "$dir")
    program=$build/fuzz/${target}_fuzzer
    work=$(mktemp -d)
    log="$out/$target.log"
    echo "-- $target: corpus, then ${seconds}s"
    # A fresh working corpus each time: the committed seeds stay as they are.
    if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -artifact_prefix="$out/$target-" -print_final_stats=1 "$work" "$dir" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 2 | sed 's/^/   /'
    else
        echo "   FAILED: $target (see $log)"
        grep -E 'ERROR|invariant failed|runtime error|SUMMARY' "$log" | head -n 5 | sed 's/^/   /'
        status=1
    fi
    rm -rf "$work"
done
exit $status
