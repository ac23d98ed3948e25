#include "platform/platform.h"

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace {
bool testPathSet = false;
CString& TestPath() {
    static CString path;
    return path;
}

#if defined(_WIN32)
// GetModuleFileNameA into room for 260 bytes and the terminator; a longer name comes back cut, and a
// cut name is no name.
CString SystemExecutablePath() {
    char buffer[261] = {};
    const DWORD n = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(sizeof(buffer)));
    if (n == 0 || n >= static_cast<DWORD>(sizeof(buffer))) return CString();
    return CString(buffer, static_cast<int>(n));
}
#else
// The target of /proc/self/exe, whatever its length: readlink with room that doubles until the name
// fits with a byte to spare (readlink cuts silently when the room is full).
CString SystemExecutablePath() {
    const size_t MaxRoom = size_t{1} << 20; // far beyond any name the kernel gives out
    for (size_t room = 256; room <= MaxRoom; room *= 2) {
        std::vector<char> buffer(room);
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), room);
        if (n <= 0) return CString();
        if (static_cast<size_t>(n) < room) return CString(buffer.data(), static_cast<int>(n));
    }
    return CString();
}
#endif
} // namespace

CString ExecutablePath() { return testPathSet ? TestPath() : SystemExecutablePath(); }

void SetExecutablePathForTesting(const char* path) {
    testPathSet = path != nullptr;
    TestPath() = path;
}

char PathSeparator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

} // namespace platform
