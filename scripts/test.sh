#!/usr/bin/env bash
# Everything a fresh Debian machine needs to run every test: installs what is missing, then builds
# the linux, asan, mingw-i686 and release presets and runs their tests (release adds the demo and
# markup tool tests), then the fuzz, mutation and memcheck steps.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh all
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

for preset in linux asan mingw-i686 release; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

for step in scripts/test-fuzz.sh scripts/mutants.sh scripts/test-memcheck.sh; do
    if [ -x "$step" ]; then
        echo "== $step"
        "$step"
    fi
done
echo "All tests passed."
