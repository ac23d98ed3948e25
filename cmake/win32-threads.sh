#!/bin/sh
# Compiler and linker launcher for the shipped DLL in the Windows cross build: runs the win32
# thread-model sibling of the MinGW-w64 driver CMake names (i686-w64-mingw32-g++-posix ->
# i686-w64-mingw32-g++-win32), so the DLL links no threading runtime. The test programs keep the
# posix model (GoogleTest's header needs std::mutex).
compiler=$1
shift
case $compiler in
*-posix) exec "${compiler%-posix}-win32" "$@" ;;
*)
    echo "win32-threads.sh: expected a *-posix MinGW-w64 driver, got $compiler" >&2
    exit 2
    ;;
esac
