#!/usr/bin/env bash
# Runs the benchmark suite: installs what is missing, builds the release preset's benchmark program and
# runs it. The table is followed by a summary of ratios measured in the same run, which is also written
# to bench-summary.txt in the build folder (build/release unless ROOMPANELS_BENCH_BUILD names another).
# Arguments go to the benchmark program (for example --benchmark_filter=Line or
# --benchmark_min_time=0.5).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${ROOMPANELS_BENCH_BUILD:-build/release}"
./scripts/install-deps.sh
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target roompanels_bench
"$build/bench/roompanels_bench" --summary="$build/bench-summary.txt" "$@"
