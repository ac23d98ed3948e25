#!/usr/bin/env bash
# Everything a fresh Debian machine needs to run every test: installs what is missing, then builds
# the linux, clang, asan, mingw-i686 and release presets and runs their tests (release adds the demo and
# markup tool tests), then the linux build's programs under memcheck, the fuzz step and the mutation check.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh all
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

for preset in linux clang asan mingw-i686 release; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
echo "== memcheck"
ctest --preset memcheck

for step in "scripts/fuzz.sh --smoke" scripts/mutants.sh; do
    program=${step%% *}
    if [ ! -x "$program" ]; then
        echo "missing step: $program (not found or not executable)" >&2
        exit 1
    fi
    echo "== $step"
    $step
done
echo "All tests passed."
