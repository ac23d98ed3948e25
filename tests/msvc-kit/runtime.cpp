// What a C++ runtime would give a program of the client's ABI, on msvcrt.dll's heap: there is no MSVC
// runtime library on these machines, so the kit's programs link msvcrt.dll for the C library
// (/nodefaultlib) and take the rest from here.
#include "freestanding_system.h"

extern "C" {
// The compiler references this symbol from every object that uses floating point.
int _fltused = 0;

// A call through a pure virtual slot: never expected, so the program stops with a distinct code.
int __cdecl _purecall() { ExitProcess(3); }
}

void* operator new(size_t size) { return malloc(size ? size : 1); }
void* operator new[](size_t size) { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
