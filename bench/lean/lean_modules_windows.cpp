/*
 * Lists the current process's modules from a Tool Help snapshot, one line each; if the snapshot
 * fails, nothing is printed.
 */
#include <windows.h>

#include <tlhelp32.h>

#include <cinttypes>
#include <cstdint>

#include "lean_modules.h"

void PrintModuleRanges(std::FILE* out) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    MODULEENTRY32 module;
    // Module32First fails unless dwSize already holds the structure's size.
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module))
        std::fprintf(out, "lean-module %s %" PRIx64 " %" PRIx64 "\n", module.szModule,
                     static_cast<uint64_t>(reinterpret_cast<uintptr_t>(module.modBaseAddr)),
                     static_cast<uint64_t>(module.modBaseSize));
    CloseHandle(snapshot);
}
