#!/usr/bin/env bash
# Everything a fresh Debian machine needs to run every test: installs what is missing, then builds
# the linux, clang, asan, mingw-i686 and release presets and runs their tests (release adds the demo and
# markup tool tests), then the linux build's programs under memcheck, the fuzz step and the mutation check.
# Each step ends with a line "== <step> (<seconds> s)"; a table of them closes a run that passed.
set -euo pipefail
cd "$(dirname "$0")/.."

for program in scripts/fuzz.sh scripts/mutants.sh; do
    if [ ! -x "$program" ]; then
        echo "missing step: $program (not found or not executable)" >&2
        exit 1
    fi
done
./scripts/install-deps.sh all
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

began=$SECONDS
times=()
# step NAME COMMAND...: runs the command under a banner and prints how long it took; stops the run
# when it fails. (The command runs without errexit: each one checks its own steps.)
step() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@" || {
        echo "== $name FAILED ($((SECONDS - start)) s)"
        exit 1
    }
    times+=("$(printf '%-22s %5d s' "$name" $((SECONDS - start)))")
    echo "== $name ($((SECONDS - start)) s)"
}
preset() { cmake --preset "$1" && cmake --build --preset "$1" && ctest --preset "$1"; }

for p in linux clang asan mingw-i686 release; do
    step "$p" preset "$p"
done
step memcheck ctest --preset memcheck
step "fuzz.sh --smoke" scripts/fuzz.sh --smoke
step mutants.sh scripts/mutants.sh

printf '%s\n' "${times[@]}"
echo "All tests passed ($((SECONDS - began)) s)."
