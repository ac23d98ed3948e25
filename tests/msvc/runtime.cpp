// What a C++ runtime would give a program of the client's ABI, on msvcrt.dll's heap: the host is
// linked without one (/nodefaultlib), like the rest of this freestanding program.
#include "system.h"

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
