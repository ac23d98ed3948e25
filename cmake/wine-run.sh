#!/usr/bin/env bash
# Runs a Windows program under Wine: prefix inside the build folder (ROOMPANELS_WINEPREFIX, or next to
# the program), GBK locale so the ANSI code page is 936, and no .NET/HTML runtime installs.
set -u
prog=$1
shift
: "${ROOMPANELS_WINEPREFIX:=$(cd "$(dirname "$prog")" && pwd)/wineprefix}"
export WINEPREFIX=$ROOMPANELS_WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=zh_CN.GBK
export WINEARCH=win32
# Wine needs a writable home for its own files and never a display here.
unset DISPLAY
exec wine "$prog" "$@"
