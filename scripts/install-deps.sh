#!/usr/bin/env bash
# Installs the Debian packages a job needs, when they are missing:
#   install-deps.sh demo   what scripts/demo.sh needs: the build tools, SDL2 and the CJK font
#   install-deps.sh        (or "all") everything the builds and tests need, the demo's packages included
# Runs as root (or through sudo when available); a machine that already has them is left alone.
set -euo pipefail

what=${1:-all}
# The demo: a release build of the library, the SDL2 host and its font (the collection's monospaced
# face draws the component's 6-pixel cells).
demo=(cmake g++ ninja-build pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-wqy-microhei)
# The tests on top: the second compiler and fuzzing runtime, GoogleTest, benchmarks, memcheck, the
# Windows cross build and Wine, clang's linker and import-library tool and the Windows headers and
# import libraries for the programs built in the game client's ABI, Pango for the screenshot checks,
# Xvfb for windowed runs, the GBK locale.
tests=(clang lld llvm libclang-rt-14-dev libgtest-dev googletest libbenchmark-dev valgrind
       g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 libwine-dev libwine-dev:i386
       locales libpango1.0-dev xvfb xauth)
case "$what" in
    demo) want=("${demo[@]}") ;;
    all) want=("${demo[@]}" "${tests[@]}") ;;
    *) echo "usage: $0 [demo|all]" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in "${want[@]}"; do have_pkg "$p" || need+=("$p"); done
if [ ${#need[@]} -ne 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  if [ "$what" = all ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

[ "$what" = all ] || exit 0
# Wine tests run in the GBK locale so that the system's ANSI code page is 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gbk$'; then
  if [ -f /etc/locale.gen ] && ! grep -q '^zh_CN.GBK GBK' /etc/locale.gen; then
    echo 'zh_CN.GBK GBK' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null 2>&1 || $SUDO localedef -i zh_CN -f GBK zh_CN.GBK
fi
