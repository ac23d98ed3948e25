/*
 * Cuts the executable's path after its last separator and keeps the result in one static shared by
 * getter and reset.
 */
#include "common/module_directory.h"

#include "platform/platform.h"

namespace {
CString& ModuleDirectoryCache() {
    static CString cache;
    return cache;
}
} // namespace

CString GetModuleDirectory() {
    CString& cache = ModuleDirectoryCache();
    if (cache.IsEmpty()) {
        char path[261] = {}; // a full file name of at most 260 bytes and the terminator
        const int length = platform::GetExecutablePath(path, static_cast<int>(sizeof(path)));
        // For "/a/b" with '/' as separator this ends at 3; with no separator it stays 0.
        int keep = 0;
        for (int i = 0; i < length; ++i)
            if (path[i] == platform::PathSeparator()) keep = i + 1;
        cache = CString(path, keep);
    }
    return cache;
}

void ResetModuleDirectoryCache() { ModuleDirectoryCache().Empty(); }
