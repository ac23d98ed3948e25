#!/usr/bin/env bash
# The Win32 sample host: installs what is missing, builds the mingw-i686 preset's roompanels.dll and
# roompanels-win32.exe (clang for the MSVC x86 ABI), and runs it under Wine. Where a display exists it
# opens the window; otherwise it plays the room session offscreen and writes the screenshot as BMP and
# PNG. Arguments are passed to the program (see --help); ROOMPANELS_DOCS_SCREENSHOT=1 also copies the
# offscreen PNG to docs/screenshots/demo-windows.png.
set -euo pipefail
cd "$(dirname "$0")/.."

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
for p in cmake ninja-build g++-mingw-w64-i686 clang lld wine wine32:i386 libwine-dev libwine-dev:i386 \
         fonts-wqy-microhei locales xvfb xauth python3; do
  have_pkg "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
# Code page 936 under Wine comes from the GBK locale.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gbk$'; then
  if [ -f /etc/locale.gen ] && ! grep -q '^zh_CN.GBK GBK' /etc/locale.gen; then
    echo 'zh_CN.GBK GBK' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null 2>&1 || $SUDO localedef -i zh_CN -f GBK zh_CN.GBK
fi

cmake --preset mingw-i686
cmake --build --preset mingw-i686 --target roompanels roompanels-win32 -j"$(nproc)"

out=build/mingw-i686
exe=$out/roompanels-win32.exe
export ROOMPANELS_WINEPREFIX=$PWD/$out/wineprefix
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--screenshot" ] && [ "${1:-}" != "--headless" ]; then
  # cmake/wine-run.sh hides the display (tests never open windows); the window needs it.
  exec env WINEPREFIX="$ROOMPANELS_WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    LC_ALL=zh_CN.GBK WINEARCH=win32 wine "$exe" "$@"
fi
if [ $# -eq 0 ]; then
  cmake/wine-run.sh "$exe" --screenshot "$out/roompanels-win32.bmp"
  python3 tests/demo-win32/bmp_image.py "$out/roompanels-win32.bmp" "$out/roompanels-win32.png"
  echo "demo-windows: screenshot as PNG: $PWD/$out/roompanels-win32.png"
  if [ "${ROOMPANELS_DOCS_SCREENSHOT:-0}" = 1 ]; then
    mkdir -p docs/screenshots
    cp "$out/roompanels-win32.png" docs/screenshots/demo-windows.png
  fi
  exit 0
fi
exec cmake/wine-run.sh "$exe" "$@"
