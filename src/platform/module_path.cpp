#include "platform/platform.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

int GetExecutablePath(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
#if defined(_WIN32)
    const DWORD n = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (n == 0 || n >= static_cast<DWORD>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(n);
#else
    // A name that fills the buffer may have been cut short: treated as no name, as on Windows.
    const ssize_t n = readlink("/proc/self/exe", buffer, static_cast<size_t>(size) - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(size) - 1) {
        buffer[0] = '\0';
        return 0;
    }
    buffer[n] = '\0';
    return static_cast<int>(n);
#endif
}

char PathSeparator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

} // namespace platform
