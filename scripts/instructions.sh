#!/usr/bin/env bash
# Counts the instructions of the benchmarks' main pieces of work under callgrind: each piece runs N and
# 2N times, and the difference over N is its count per operation, without the set-up. Unlike the timed
# figures these do not move with the load on the machine (a few instructions at most, with the heap's
# addresses), so they tell whether a change made the component do less.
#
# The 64-bit pieces come from the release build: the frames and lines from roompanels_instructions
# (the component's static library), the stream of mixed lines from the lean harness (bench/lean, the
# shared library as a host loads it). The lean harness also counts the 32-bit DLL of the mingw-i686
# build under Wine (callgrind counts only the marked work, not Wine's start), beside its own 64-bit
# counts of the same work, and their ratio.
#
# The ratio compares the component's own instructions. The 64-bit count is all of the marked work: the
# harness's host calls, libroompanels.so and the C and C++ runtimes; that work calls no system library
# (the Linux build reads the screen's size from a static, finds a character's start itself). The
# DLL's marked work also runs Wine's system DLLs: two GetSystemMetrics a chat frame, CharPrevExA as
# lines are cut, each thousands of instructions under Wine. Callgrind names no object for code in a
# Windows DLL under Wine (all of it is one unnamed object), so the harness lists its modules' address
# ranges (--modules) and each instruction counted is set against them: the DLL's own count is what ran
# in the harness program (its host calls, with its static runtime), roompanels.dll and msvcrt.dll, the
# C runtime the DLL imports; what ran anywhere else (ntdll, kernelbase, user32, win32u, ..., and Wine's
# Unix side) is left out of it. The whole process's count is printed beside it, for information.
#
# Each count is set against its ceiling in bench/instructions/ceilings.txt and printed as a goal line
# (goal NAME VALUE <= CEILING met|NOT-MET).
#   --check            exit 1 when a count is above its ceiling (or a ratio above 2)
#   --linux-only       leave out the 32-bit DLL (no mingw build, no Wine)
#   --write-ceilings   rewrite the ceilings file: each count of this run plus 5%
# The table is also written to instructions.txt in the build folder (build/release unless
# ROOMPANELS_BENCH_BUILD names another; the DLL's build is build/mingw-i686 unless
# ROOMPANELS_BENCH_WINDOWS_BUILD names another).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/windows-lean-build.sh
. scripts/windows-lean-build.sh

check=0
windows=1
write=0
for arg in "$@"; do
    case "$arg" in
    --check) check=1 ;;
    --linux-only) windows=0 ;;
    --write-ceilings) write=1 ;;
    *)
        echo "usage: scripts/instructions.sh [--check] [--linux-only] [--write-ceilings]" >&2
        exit 2
        ;;
    esac
done

build="${ROOMPANELS_BENCH_BUILD:-build/release}"
winbuild="${ROOMPANELS_BENCH_WINDOWS_BUILD:-build/mingw-i686}"
ceilings=bench/instructions/ceilings.txt
./scripts/install-deps.sh
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target roompanels_instructions roompanels_lean_bench >/dev/null
program="$build/bench/roompanels_instructions"
lean="$build/bench/lean/roompanels_lean_bench"
if [ "$windows" = 1 ]; then
    build_windows_lean "$winbuild"
    winlean="$winbuild/bench/lean/roompanels_lean_bench.exe"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The modules whose instructions are the DLL's own (lower case): the harness program, the DLL and its C
# runtime.
own_modules="roompanels_lean_bench.exe roompanels.dll msvcrt.dll"

# Instructions of one run of a command: the sum of callgrind's totals over the processes it started;
# nothing when the command failed. The first argument says how the command runs:
#   whole   the whole program is counted (its set-up cancels out between N and 2N)
#   removal only the player list's RemovePlayer calls are counted
#   marked  only the work the program marks (lean_counting.h), in every process it starts
#   own     as marked, for the lean harness under Wine: prints the total and, after it, the part
#           that ran in own_modules (the harness lists its modules with --modules)
count() {
    local how=$1 log
    shift
    if [ "$how" = whole ]; then
        log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1) || return 0
    elif [ "$how" = removal ]; then
        log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            --toggle-collect='CPlayerList::RemovePlayer(int)' "$@" 2>&1) || return 0
    elif [ "$how" = marked ]; then
        log=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no --trace-children=yes \
            "$@" 2>&1) || return 0
    else
        rm -f "$scratch"/cg.*
        log=$(valgrind --tool=callgrind --callgrind-out-file="$scratch/cg.%p" --dump-instr=yes --dump-line=no \
            --compress-pos=no --collect-atstart=no --trace-children=yes "$@" --modules 2>&1) || return 0
    fi
    local total
    total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' <<<"$log" | awk '{ s += $1 } END { if (NR) print s }')
    [ -n "$total" ] || return 0
    if [ "$how" != own ]; then
        echo "$total"
        return 0
    fi
    # Each cost line of callgrind's files is "ADDRESS COST" (absolute positions, one per instruction);
    # the line after a calls= line is the call's inclusive cost, counted already where it ran.
    local mine
    mine=$(grep '^lean-module ' <<<"$log" | awk -v own="$own_modules" '
        function hex(s,   i, v) {
            v = 0; s = tolower(s); sub(/^0x/, "", s)
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
            return v
        }
        BEGIN { split(own, names, " "); for (i in names) wanted[names[i]] = 1 }
        FILENAME == "-" { if (tolower($2) in wanted) { m++; lo[m] = hex($3); hi[m] = lo[m] + hex($4) } next }
        FNR == 1 { skip = 0 }
        /^calls=/ { skip = 1; next }
        /^(0x|[0-9])/ {
            if (skip) { skip = 0; next }
            a = hex($1)
            for (i = 1; i <= m; i++) if (a >= lo[i] && a < hi[i]) { s += $2; break }
        }
        END { if (m) print s + 0 }' - "$scratch"/cg.*)
    [ -n "$mine" ] || return 0
    echo "$total $mine"
}

# per NAME N HOW COMMAND... WORK: instructions per operation, from N and 2N operations of WORK (with
# HOW own: the whole count, then the own part).
per() {
    local name=$1 n=$2 how=$3 one two
    shift 3
    one=$(count "$how" "$@" "$n")
    two=$(count "$how" "$@" $((n * 2)))
    if [ -z "$one" ] || [ -z "$two" ]; then
        echo "instructions: $name did not run" >&2
        exit 1
    fi
    awk -v one="$one" -v two="$two" -v n="$n" 'BEGIN {
        k = split(one, a, " "); split(two, b, " ")
        for (i = 1; i <= k; i++) printf "%s%d", (i > 1 ? " " : ""), int((b[i] - a[i]) / n)
        print ""
    }'
}

declare -A counts
names=()
measure() {
    local name=$1
    shift
    counts[$name]=$(per "$name" "$@")
    names+=("$name")
}
# measure_own NAME ...: as measure, with HOW own: NAME gets the own count, NAME-process the whole one.
measure_own() {
    local name=$1 both
    shift
    both=$(per "$name" "$@")
    counts[$name]=${both#* }
    counts[$name-process]=${both% *}
    names+=("$name")
}

for work in chat-frame chat-frame-top list-frame; do
    measure "$work" 500 whole "$program" "$work"
done
for key in latin chinese system dense; do
    for width in 40 300; do
        measure "line-$key-$width" 1000 whole "$program" "line-$key-$width"
    done
done
measure stream 1000 marked "$lean" --repeat stream
# Instructions per RemovePlayer, emptying lists of the removal benchmark's smallest and largest sizes.
removal_sizes=(2500 20000)
for players in "${removal_sizes[@]}"; do
    measure "list-remove-$players" 2 removal "$program" "list-remove-$players"
    counts[list-remove-$players]=$((counts[list-remove-$players] / players))
done
lean_works=(stream chat-frame history-frame list-frame)
if [ "$windows" = 1 ]; then
    for work in "${lean_works[@]}"; do
        [ "$work" = stream ] || measure "lean-$work" 500 marked "$lean" --repeat "$work"
        n=500
        [ "$work" = stream ] && n=1000
        measure_own "$work.32bit" "$n" own cmake/wine-run.sh "$winlean" --repeat "$work"
    done
fi

# The ceiling of name from the ceilings file, or nothing.
ceiling() { awk -v n="$1" '$1 == n { print $2 }' "$ceilings" 2>/dev/null; }

goal() { # NAME VALUE TARGET
    local verdict
    verdict=$(awk -v v="$2" -v t="$3" 'BEGIN { print (v <= t) ? "met" : "NOT-MET" }')
    printf 'goal %-34s %10.2f %s %8.2f %s\n' "$1" "$2" "<=" "$3" "$verdict"
}

table() {
    local name n c bytes
    echo "== roompanels instruction counts (callgrind; per operation, set-up excluded) =="
    printf '%-38s %12s %12s %12s\n' "work" "per op" "per row" "ceiling"
    for name in chat-frame chat-frame-top list-frame; do
        n=${counts[$name]}
        printf '%-38s %12d %12d %12s\n' "$name (20 rows)" "$n" $((n / 20)) "$(ceiling "$name")"
    done
    printf '%-38s %12s %12s %12s\n' "" "per op" "per byte" ""
    for key in latin chinese system dense; do
        bytes=$("$program" bytes "$key")
        for width in 40 300; do
            name="line-$key-$width"
            printf '%-38s %12d %12.1f %12s\n' "$name (SetText + Parse)" "${counts[$name]}" \
                "$(awk -v n="${counts[$name]}" -v b="$bytes" 'BEGIN { print n / b }')" "$(ceiling "$name")"
        done
    done
    printf '%-38s %12d %12s %12s\n' "stream (AddMessage per line, mixed)" "${counts[stream]}" "" "$(ceiling stream)"
    for players in "${removal_sizes[@]}"; do
        printf '%-38s %12d %12s %12s\n' "list-remove-$players (per RemovePlayer)" "${counts[list-remove-$players]}" "" \
            "$(ceiling "list-remove-$players")"
    done
    local fewest=${removal_sizes[0]} most=${removal_sizes[${#removal_sizes[@]} - 1]}
    removal_exponent=$(awk -v a="${counts[list-remove-$fewest]}" -v b="${counts[list-remove-$most]}" \
        -v x="$fewest" -v y="$most" 'BEGIN { print 1 + log(b / a) / log(y / x) }')
    printf '  removal growth exponent in instructions %.3f (emptying a list of %d players against %d)\n' \
        "$removal_exponent" "$most" "$fewest"
    if [ "$windows" = 1 ]; then
        echo "== the 32-bit DLL under Wine beside the 64-bit library (lean harness, the same work) =="
        printf '%-22s %10s %10s %8s %12s %8s %10s\n' "work" "64-bit" "32-bit" "32/64" "32-bit proc" "32/64" "ceiling"
        for name in "${lean_works[@]}"; do
            local wide=${counts[lean-$name]:-${counts[$name]}} narrow=${counts[$name.32bit]}
            local whole=${counts[$name.32bit-process]}
            printf '%-22s %10d %10d %8.2f %12d %8.2f %10s\n' "$name" "$wide" "$narrow" \
                "$(awk -v a="$narrow" -v b="$wide" 'BEGIN { print a / b }')" "$whole" \
                "$(awk -v a="$whole" -v b="$wide" 'BEGIN { print a / b }')" "$(ceiling "$name.32bit")"
        done
        echo "  stream per line, frames per frame of 20 rows. What each column counts:"
        echo "  64-bit       every instruction of the work: harness host, libroompanels.so, C/C++ runtime"
        echo "               (no system library is called)"
        echo "  32-bit       the DLL's own: instructions that ran in the harness program, roompanels.dll and"
        echo "               msvcrt.dll (by address, from the modules' ranges); the ratio goal compares this"
        echo "  32-bit proc  the whole process, for information: also Wine's system DLLs and Unix side, which"
        echo "               the DLL calls for the screen's size (twice a chat frame, GetSystemMetrics) and a"
        echo "               character's start (CharPrevExA, as lines are cut)"
    fi
    echo "Goals (one per line: goal NAME VALUE OP TARGET met|NOT-MET):"
    for name in "${names[@]}"; do
        case "$name" in lean-*) continue ;; esac
        c=$(ceiling "$name")
        [ -z "$c" ] || goal "instructions.$name" "${counts[$name]}" "$c"
    done
    goal "instructions.list-remove.growth_exponent" "$removal_exponent" 1.1
    if [ "$windows" = 1 ]; then
        for name in "${lean_works[@]}"; do
            local wide=${counts[lean-$name]:-${counts[$name]}}
            goal "instructions.ratio_32_64.$name" \
                "$(awk -v a="${counts[$name.32bit]}" -v b="$wide" 'BEGIN { print a / b }')" 2
        done
    fi
    return 0
}

if [ "$write" = 1 ]; then
    kept=$( (grep -v '^#' "$ceilings" 2>/dev/null || true) | while read -r name value; do
        [ -n "$name" ] && [ -z "${counts[$name]:-}" ] && echo "$name $value"
    done || true)
    {
        echo "# Instruction ceilings per operation (scripts/instructions.sh): about 5% above the counts when"
        echo "# they were set. scripts/instructions.sh --write-ceilings rewrites them from a run's counts."
        for name in "${names[@]}"; do
            case "$name" in lean-*) continue ;; esac
            echo "$name $(((counts[$name] * 105 + 99) / 100))"
        done
        [ -z "$kept" ] || echo "$kept" # the ceilings of pieces this run left out
    } >"$ceilings"
    echo "ceilings written to $ceilings"
fi
table | tee "$build/instructions.txt"
failed=$(grep -c ' NOT-MET$' "$build/instructions.txt" || true)

if [ "$check" = 1 ] && [ "$failed" != 0 ]; then
    echo "instructions: $failed goal(s) not met" >&2
    exit 1
fi
