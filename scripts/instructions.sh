#!/usr/bin/env bash
# Counts the instructions of the benchmarks' main pieces of work under callgrind: each piece runs N and
# 2N times, and the difference over N is its count per operation, without the set-up. Unlike the timed
# figures these do not move with the load on the machine (a few instructions at most, with the heap's
# addresses), so they tell whether a change made the component do less. The table is also written to
# instructions.txt in the build folder (build/release unless ROOMPANELS_BENCH_BUILD names another).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ROOMPANELS_BENCH_BUILD:-build/release}"
./scripts/install-deps.sh
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target roompanels_instructions >/dev/null
program="$build/bench/roompanels_instructions"

# Instructions of one run: callgrind's total, from its log; nothing when the program failed.
count() {
    local log
    log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$1" "$2" 2>&1) || return 0
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' <<<"$log"
}

# per WORK N: instructions per operation, from N and 2N operations.
per() {
    local one two
    one=$(count "$1" "$2")
    two=$(count "$1" $(($2 * 2)))
    if [ -z "$one" ] || [ -z "$two" ]; then
        echo "instructions: $1 did not run" >&2
        exit 1
    fi
    echo $(((two - one) / $2))
}

table() {
    local n work key width
    echo "== roompanels instruction counts (callgrind; per operation, set-up excluded) =="
    printf '%-34s %12s %12s\n' "work" "per op" "per row"
    for work in chat-frame chat-frame-top list-frame; do
        n=$(per "$work" 500)
        printf '%-34s %12d %12d\n' "$work (20 rows)" "$n" $((n / 20))
    done
    for key in latin chinese system dense; do
        for width in 40 300; do
            n=$(per "line-$key-$width" 1000)
            printf '%-34s %12d\n' "line-$key-$width (SetText + Parse)" "$n"
        done
    done
}
table | tee "$build/instructions.txt"
