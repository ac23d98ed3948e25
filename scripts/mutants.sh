#!/usr/bin/env bash
# The mutation check: plants each fault of a list (scripts/mutants.txt by default: a name, a file and
# a sed expression per line, tab-separated) in a scratch copy of the working tree, builds the unit tests
# and the fuzz corpus replays there (g++, Debug), and runs them in three rounds: the unit tests, the
# replays, then the test programs under valgrind memcheck (the slowest). A fault is caught when a test
# fails; the next round runs only when a round passes, and a round stops at its first failing test.
# Prints a line per fault and a summary; exits nonzero if any fault survives, or cannot be planted or
# built. The scratch copy is built once and each fault costs an incremental build.
#   ./scripts/mutants.sh                      every fault
#   MUTANTS_ONLY="colour|link" ./scripts/mutants.sh   the faults whose name matches the regex
#   MUTANTS_DIR=/tmp/m ./scripts/mutants.sh   keep the scratch copy there (reused when it exists)
#   MUTANTS_JOBS=4 ./scripts/mutants.sh       build and test with 4 jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
list=${1:-scripts/mutants.txt}
jobs=${MUTANTS_JOBS:-$(nproc)}
only=${MUTANTS_ONLY:-}
scratch=${MUTANTS_DIR:-}
if [ -z "$scratch" ]; then
    scratch=$(mktemp -d /tmp/roompanels-mutants.XXXXXX)
    trap 'rm -rf "$scratch"' EXIT
fi
tree=$scratch/tree
build=$scratch/build
pristine=$scratch/pristine

# The working tree as it is (tracked and untracked files, no build output), twice: one copy to plant
# faults in and one to restore from. A reused copy gets only the files whose bytes differ, with a new
# timestamp, so its build redoes exactly what changed (a fault left planted by a stopped run included).
rm -rf "$pristine"
mkdir -p "$tree" "$pristine"
files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . -path ./build -prune -o -path ./.git -prune -o -type f -print0
    fi
}
files | xargs -0 cp --parents -t "$pristine"
(cd "$pristine" && find . -type f -print0) | while IFS= read -r -d '' f; do
    if ! cmp -s "$pristine/$f" "$tree/$f"; then
        mkdir -p "$(dirname "$tree/$f")"
        cp "$pristine/$f" "$tree/$f"
    fi
done

cmake -S "$tree" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DROOMPANELS_TESTS=ON \
    -DROOMPANELS_FUZZ_REPLAY=ON >"$scratch/configure.log" 2>&1
# run_round <round> <log> [ctest options...]: the round's tests.
run_round() {
    local round=$1 log=$2
    shift 2
    case $round in
    tests) set -- -E '^fuzz_replay_' -LE memcheck "$@" ;;
    replay) set -- -R '^fuzz_replay_' "$@" ;;
    memcheck) set -- -E '^fuzz_replay_' -L memcheck "$@" ;;
    esac
    ctest --test-dir "$build" -j "$jobs" --timeout 300 "$@" >"$log" 2>&1
}
rounds=(tests replay memcheck)

echo "== baseline"
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || { echo "the unplanted tree does not build"; exit 2; }
for round in "${rounds[@]}"; do
    run_round "$round" "$scratch/$round.log" || { echo "$round: fails without a fault: $scratch/$round.log"; exit 2; }
done

caught=0 survived=() broken=() total=0
while IFS=$'\t' read -r name file expr; do
    case "$name" in '' | '#'*) continue ;; esac
    if [ -n "$only" ] && ! [[ "$name" =~ $only ]]; then continue; fi
    total=$((total + 1))
    log=$scratch/$name
    sed -i -e "$expr" "$tree/$file"
    if cmp -s "$tree/$file" "$pristine/$file"; then
        printf '%-36s NOT PLANTED (the expression changes nothing in %s)\n' "$name" "$file"
        broken+=("$name")
        continue
    fi
    if ! cmake --build "$build" -j "$jobs" >"$log.build.log" 2>&1; then
        printf '%-36s DOES NOT BUILD (%s)\n' "$name" "$log.build.log"
        broken+=("$name")
    else
        by=""
        for round in "${rounds[@]}"; do
            run_round "$round" "$log.$round.log" --stop-on-failure || { by=$round && break; }
        done
        if [ -n "$by" ]; then
            caught=$((caught + 1))
            printf '%-36s caught by %s\n' "$name" "$by"
        else
            printf '%-36s SURVIVED\n' "$name"
            survived+=("$name")
        fi
    fi
    cp "$pristine/$file" "$tree/$file" # a new timestamp: the next build redoes what this one changed
done <"$list"

echo
echo "caught $caught of $total"
[ ${#survived[@]} -eq 0 ] || echo "survived: ${survived[*]}"
[ ${#broken[@]} -eq 0 ] || echo "not planted or not built: ${broken[*]}"
[ ${#survived[@]} -eq 0 ] && [ ${#broken[@]} -eq 0 ]
