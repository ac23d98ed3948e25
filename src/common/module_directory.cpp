/*
 * Cuts the executable's path after its last separator and caches the result until reset.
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
        const CString path = platform::ExecutablePath(); // empty when it cannot be had whole
        int keep = 0;
        // "/a/b" gives keep 3, so "/a/"; without a separator the result stays empty and is
        // recomputed next call.
        for (int i = 0; i < path.GetLength(); ++i)
            if (path.GetAt(i) == platform::PathSeparator()) keep = i + 1;
        cache = path.Left(keep);
    }
    return cache;
}

void ResetModuleDirectoryCache() { ModuleDirectoryCache().Empty(); }
