#!/usr/bin/env bash
# The test command's memcheck step: every Linux unit test program of the linux preset build
# (tests/*_tests, each run whole) and the end-to-end session program run under valgrind memcheck.
# Passes only with no memory error and no byte definitely or indirectly lost in any of them.
# MEMCHECK_BUILD_DIR selects another build of the linux preset (default build/linux).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${MEMCHECK_BUILD_DIR:-build/linux}
if [ ! -d "$build/tests" ]; then
    cmake --preset linux -B "$build" >/dev/null
fi
cmake --build "$build"

programs=()
for p in "$build"/tests/*_tests "$build"/tests/e2e/room_session; do
    [ -x "$p" ] && programs+=("$p")
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "no test programs in $build/tests" >&2
    exit 1
fi

# The allocation-counting tests replace operator new in the test programs; valgrind leaves those
# replacements in place (nouserintercepts) and still watches the allocations they make.
logs=$build/memcheck
mkdir -p "$logs"
status=0
for p in "${programs[@]}"; do
    name=$(basename "$p")
    log=$(realpath "$logs")/$name.log
    # From the program's own folder, as CTest runs it (the data files sit beside it).
    if (cd "$(dirname "$p")" && valgrind --error-exitcode=1 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect \
        --soname-synonyms=somalloc=nouserintercepts \
        --log-file="$log" "./$name" >"$log.out" 2>&1); then
        summary=$(grep -E 'ERROR SUMMARY' "$log" | tail -n 1 | sed 's/^==[0-9]*== //')
        echo "-- $name: $summary"
    else
        echo "-- $name: FAILED (see $log)"
        grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|Invalid|uninitialised' "$log" | head -n 6 |
            sed 's/^==[0-9]*== /   /'
        tail -n 3 "$log.out" | sed 's/^/   /'
        status=1
    fi
done
exit $status
