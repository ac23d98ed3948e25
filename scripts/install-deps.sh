#!/usr/bin/env bash
# Installs the Debian packages the builds, tests and demo need, when they are missing.
# Runs as root (or through sudo when available); a machine that already has them is left alone.
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

want=(cmake g++ clang libclang-rt-14-dev ninja-build libgtest-dev googletest libbenchmark-dev valgrind
      g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 locales
      libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-wqy-microhei libpango1.0-dev
      xvfb xauth pkg-config)
for p in "${want[@]}"; do have_pkg "$p" || need+=("$p"); done
[ ${#need[@]} -eq 0 ] || {
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
}

# Wine tests run in the GBK locale so that the system's ANSI code page is 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.gbk$'; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if [ -f /etc/locale.gen ] && ! grep -q '^zh_CN.GBK GBK' /etc/locale.gen; then
    echo 'zh_CN.GBK GBK' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null 2>&1 || $SUDO localedef -i zh_CN -f GBK zh_CN.GBK
fi
