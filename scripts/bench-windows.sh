#!/usr/bin/env bash
# Benchmarks the shipped 32-bit DLL: builds the mingw-i686 preset's lean harness (bench/lean) and runs
# it under Wine with the tests' settings (the build folder's Wine prefix, code page 936, no .NET/HTML
# runtime). The harness loads roompanels.dll from beside it, as the client does, and counts the DLL's
# heap through its msvcrt.dll imports. The summary is also written to bench-windows-summary.txt in the
# build folder (build/mingw-i686 unless ROOMPANELS_BENCH_WINDOWS_BUILD names another). Arguments go to
# the harness (for example --rounds=301). With --linux the same harness runs on the Linux library of
# the release build instead (build/release unless ROOMPANELS_BENCH_BUILD names another), for the
# figures side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/windows-lean-build.sh
. scripts/windows-lean-build.sh

if [ "${1:-}" = "--linux" ]; then
    shift
    build="${ROOMPANELS_BENCH_BUILD:-build/release}"
    cmake --preset release -B "$build" >/dev/null
    cmake --build "$build" --target roompanels_lean_bench >/dev/null
    exec "$build/bench/lean/roompanels_lean_bench" --summary="$build/bench-lean-summary.txt" "$@"
fi

build="${ROOMPANELS_BENCH_WINDOWS_BUILD:-build/mingw-i686}"
build_windows_lean "$build"
# The summary path as Wine sees the build folder (drive Z: is the root of the file system).
summary="$(cd "$build" && pwd)/bench-windows-summary.txt"
cmake/wine-run.sh "$build/bench/lean/roompanels_lean_bench.exe" --summary="Z:${summary//\//\\}" "$@"
