// What a C++ runtime would give the program: there is no MSVC runtime library on these machines, so
// the host links msvcrt.dll for the C library and defines the rest itself. The start-up code gets the
// arguments from msvcrt.dll and calls HostMain.
#include "system.h"

extern "C" {
// Referenced by every object that uses floating point.
int _fltused = 0;

// A call through a pure virtual slot: never expected; the program stops with a distinct code.
int __cdecl _purecall() { ExitProcess(3); }

// msvcrt.dll's argument parser, as its own start-up code calls it.
struct StartupInfo {
    int newMode;
};
__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** env, int expandWildcards,
                                                StartupInfo* info);
}

int HostMain(int argc, char** argv);

// The entry point the linker is given (/entry): no constructors of static objects run, so the host has
// none that need running.
extern "C" void __cdecl HostStartup() {
    int argc = 0;
    char** argv = nullptr;
    char** env = nullptr;
    StartupInfo info = {0};
    if (__getmainargs(&argc, &argv, &env, 0, &info) != 0) ExitProcess(2);
    const int status = HostMain(argc, argv);
    fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));
}

void* operator new(size_t size) { return malloc(size ? size : 1); }
void* operator new[](size_t size) { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
