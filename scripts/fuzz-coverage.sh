#!/usr/bin/env bash
# Line and branch coverage of src/ from a replay of the fuzz corpora: builds the replay programs with
# clang's source-based coverage (build/fuzz-coverage), runs each over its committed corpus and, when
# given, more corpus directories (for example build/fuzz/corpus/<target> after ./scripts/fuzz.sh),
# and prints llvm-cov's summary of src/.
#   ./scripts/fuzz-coverage.sh                 the committed corpora
#   ./scripts/fuzz-coverage.sh build/fuzz/corpus   and the corpora a fuzz run grew there
set -euo pipefail
cd "$(dirname "$0")/.."
extra=${1:-}
build=${COVERAGE_BUILD_DIR:-build/fuzz-coverage}
flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DROOMPANELS_TESTS=OFF -DROOMPANELS_EXAMPLES=OFF -DROOMPANELS_INSTALL=OFF -DROOMPANELS_FUZZ_REPLAY=ON \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags" >/dev/null
cmake --build "$build" -j "${COVERAGE_JOBS:-6}" >/dev/null
rm -rf "$build/profiles"
mkdir -p "$build/profiles"
objects=()
for dir in fuzz/corpus/*/; do
    target=$(basename "$dir")
    program=$build/fuzz/${target}_replay
    dirs=("$dir")
    if [ -n "$extra" ] && [ -d "$extra/$target" ]; then dirs+=("$extra/$target"); fi
    LLVM_PROFILE_FILE="$build/profiles/$target.profraw" "$program" "${dirs[@]}" | sed "s/^/$target: /"
    objects+=(-object "$program")
done
llvm-profdata merge -sparse "$build"/profiles/*.profraw -o "$build/profiles/all.profdata"
llvm-cov report "${objects[@]:1}" -instr-profile="$build/profiles/all.profdata" "$PWD/src" | tail -n 1 \
    | awk '{print "src/ total: regions " $4 ", functions " $7 ", lines " $10 ", branches " $13}'
llvm-cov report "${objects[@]:1}" -instr-profile="$build/profiles/all.profdata" "$PWD/src" >"$build/report.txt"
echo "per file: $build/report.txt"
