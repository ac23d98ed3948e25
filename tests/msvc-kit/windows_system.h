// The system and C runtime headers from Wine's development files (ROOMPANELS_MSVC_WINDOWS_FLAGS), set
// up for a program of the client's ABI that links msvcrt.dll (not the universal runtime). A source that
// uses them includes this first.
#pragma once

// msvcrt.dll's own stdio (printf and friends exported by the DLL), not the universal runtime's inline
// wrappers over __stdio_common_*, which msvcrt.dll does not have.
#define _MSVCR_VER 0

// <winnt.h> defines inline fallbacks for 64-bit interlocked operations on 32-bit x86 under names that
// clang already knows as built-in functions; renaming them keeps the header's definitions out of the
// built-ins' way (the host uses none of them).
#define _InterlockedAnd64 RoomHostInterlockedAnd64
#define _InterlockedCompareExchangePointer RoomHostInterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 RoomHostInterlockedExchangeAdd64
#define _InterlockedExchangePointer RoomHostInterlockedExchangePointer
#define _InterlockedIncrement64 RoomHostInterlockedIncrement64
#define _InterlockedDecrement64 RoomHostInterlockedDecrement64
#define _InterlockedOr64 RoomHostInterlockedOr64
#define _InterlockedXor64 RoomHostInterlockedXor64

// wchar_t is 16 bits on this target, as on Windows: WCHAR is wchar_t, as in the system's own headers.
#define WINE_UNICODE_NATIVE

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
