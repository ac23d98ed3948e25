// The lean benchmark harness: plain C++ around the shipped library, loaded at run time the way the
// client loads it (roompanels.dll by LoadLibraryA beside the program, libroompanels.so by dlopen), so
// that the 32-bit DLL under Wine and the Linux library are measured by the same code. Timings use
// std::chrono::steady_clock; heap figures come from the library's own heap calls (lean_heap.h).
//
//   roompanels_lean_bench [--rounds=N] [--summary=PATH]   figures and goals, also written to PATH
//   roompanels_lean_bench --repeat WORK COUNT [--modules]  one piece of work, for instruction counts;
//                                                          --modules then lists the loaded modules
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/library_loader.h"
#include "lean_figures.h"
#include "lean_heap.h"
#include "lean_modules.h"
#include "lean_repeat.h"
#include "lean_summary.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

const char* BuildName() {
#if defined(_WIN32)
    return sizeof(void*) == 4 ? "32-bit Windows roompanels.dll, loaded by LoadLibraryA" : "Windows roompanels.dll";
#else
    return sizeof(void*) == 8 ? "64-bit Linux libroompanels.so, loaded by dlopen" : "Linux libroompanels.so";
#endif
}

void* LoadedModule() {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetModuleHandleA("roompanels.dll"));
#else
    return nullptr;
#endif
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const CreateOldMjVAROFunc factory = LoadFactory(error);
    if (!factory) {
        std::fprintf(stderr, "roompanels_lean_bench: %s\n", error.c_str());
        return 1;
    }
    const bool modules = argc == 5 && std::strcmp(argv[4], "--modules") == 0;
    if ((argc == 4 || modules) && std::strcmp(argv[1], "--repeat") == 0) {
        if (RepeatWork(factory, argv[2], std::atol(argv[3]))) {
            if (modules) PrintModuleRanges(stdout);
            return 0;
        }
        std::fprintf(stderr, "usage: roompanels_lean_bench --repeat stream|chat-frame|history-frame|list-frame COUNT "
                             "[--modules] (frames: COUNT at most 1000)\n");
        return 2;
    }
    int rounds = 101;
    std::string summaryPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::atoi(argv[i] + 9);
        } else if (std::strncmp(argv[i], "--summary=", 10) == 0) {
            summaryPath = argv[i] + 10;
        } else {
            std::fprintf(stderr, "usage: roompanels_lean_bench [--rounds=N] [--summary=PATH] | --repeat WORK COUNT\n");
            return 2;
        }
    }
    if (rounds < 1) rounds = 1;
    const bool heapWatched = HookComponentHeap(LoadedModule());
    LeanFigures figures;
    if (!MeasureFigures(factory, heapWatched, rounds, figures)) {
        std::fprintf(stderr, "roompanels_lean_bench: the library made no panels\n");
        return 1;
    }
    const std::string summary = LeanSummary(figures, BuildName());
    std::fputs(summary.c_str(), stdout);
    if (!summaryPath.empty()) {
        std::FILE* f = std::fopen(summaryPath.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "roompanels_lean_bench: cannot write %s\n", summaryPath.c_str());
            return 1;
        }
        std::fputs(summary.c_str(), f);
        std::fclose(f);
    }
    return 0;
}
