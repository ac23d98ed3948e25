// The start-up code of a kit program with a main function (ENTRY HostStartup): it gets the arguments
// from msvcrt.dll, calls HostMain, flushes msvcrt.dll's streams and exits with HostMain's status. No
// constructors of static objects run, so such a program must have none that need running.
#include "freestanding_system.h"

extern "C" {
// msvcrt.dll's argument parser, as its own start-up code calls it.
struct StartupInfo {
    int newMode;
};
__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** env, int expandWildcards,
                                                StartupInfo* info);
__declspec(dllimport) int __cdecl fflush(void* stream);
}

int HostMain(int argc, char** argv);

extern "C" void __cdecl HostStartup() {
    int argc = 0;
    char** argv = nullptr;
    char** env = nullptr;
    StartupInfo info = {0};
    if (__getmainargs(&argc, &argv, &env, 0, &info) != 0) ExitProcess(2);
    const int status = HostMain(argc, argv);
    fflush(nullptr);
    ExitProcess(static_cast<unsigned>(status));
}
