# Sourced by the scripts that run the lean harness's 32-bit build under Wine (bench-windows.sh,
# instructions.sh), from the repository's root.
# shellcheck shell=bash

# build_windows_lean BUILD: configures the mingw-i686 preset into BUILD, builds the lean harness there
# and the DLL it loads, and exports ROOMPANELS_WINEPREFIX as BUILD's Wine prefix, made on first use.
build_windows_lean() {
    cmake --preset mingw-i686 -B "$1" >/dev/null
    cmake --build "$1" --target roompanels roompanels_lean_bench >/dev/null
    export ROOMPANELS_WINEPREFIX
    ROOMPANELS_WINEPREFIX="$(cd "$1" && pwd)/wineprefix"
    if [ ! -f "$ROOMPANELS_WINEPREFIX/system.reg" ]; then
        cmake/wine-run.sh wineboot -i >/dev/null 2>&1
    fi
}
