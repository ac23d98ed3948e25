/*
 * Wraps the system calls that differ between Windows and the other build: opening the component's
 * library, finding its factory, locating the program and handling files. LoadFactory keeps the
 * opened handle in a file-wide variable that UnloadLibrary closes and clears, so one library is
 * tracked at a time.
 */
#include "library_loader.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {
#if defined(_WIN32)
HMODULE library = nullptr;
#else
void* library = nullptr;
#endif
} // namespace

CreateOldMjVAROFunc LoadFactory(std::string& error) {
#if defined(_WIN32)
    // The DLL sits next to the program; loaded by its full path.
    const std::string path = ProgramDirectory() + "roompanels.dll";
    library = LoadLibraryA(path.c_str());
    if (!library) {
        error = "LoadLibraryA failed for " + path;
        return nullptr;
    }
    FARPROC symbol = GetProcAddress(library, "CreateOldMjVARO");
    if (!symbol) {
        error = "GetProcAddress found no CreateOldMjVARO";
        return nullptr;
    }
    return reinterpret_cast<CreateOldMjVAROFunc>(reinterpret_cast<void*>(symbol));
#else
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here with a reason and
    // not at its first call; RTLD_LOCAL keeps the library's symbols from libraries loaded later.
    library = dlopen(ROOMPANELS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        error = std::string("dlopen failed: ") + (why ? why : "?");
        return nullptr;
    }
    void* symbol = dlsym(library, "CreateOldMjVARO");
    if (!symbol) {
        error = "dlsym found no CreateOldMjVARO";
        return nullptr;
    }
    return reinterpret_cast<CreateOldMjVAROFunc>(symbol);
#endif
}

// The factory pointer and the code of the objects it made go with the library, so destroy those
// objects first. A second call finds null and does nothing.
void UnloadLibrary() {
    if (!library) return;
#if defined(_WIN32)
    FreeLibrary(library);
#else
    dlclose(library);
#endif
    library = nullptr;
}

std::string ProgramDirectory() {
    char buffer[4096] = {};
#if defined(_WIN32)
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof(buffer) - 1); // bounded by the buffer
    std::string path(buffer, n < sizeof(buffer) ? n : 0);
    const size_t cut = path.find_last_of("\\/");
#else
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1); // bounded by the buffer
    // readlink writes no terminator and returns -1 on failure, so the length comes from n.
    std::string path(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    const size_t cut = path.rfind('/');
#endif
    // Keeps the separator: "/opt/run/tests" is cut at index 8 and gives "/opt/run/".
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write; its result counts
    // because buffered bytes may fail only when flushed.
    return std::fclose(f) == 0 && ok;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
        bytes.append(chunk, n);
    std::fclose(f);
    return true;
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

void SleepMilliseconds(int ms) {
#if defined(_WIN32)
    Sleep(static_cast<DWORD>(ms));
#else
    // 1500 ms becomes 1 s and 500000000 ns.
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
#endif
}

bool MakeDirectory(const std::string& path) {
#if defined(_WIN32)
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
#else
    struct stat info;
    return mkdir(path.c_str(), 0755) == 0 || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
#endif
}

void PrependToPath(const std::string& dir) {
#if !defined(_WIN32)
    const char* old = std::getenv("PATH");
    // dir goes first so its programs win the lookup, also in child processes that inherit this
    // environment.
    const std::string value = dir + ":" + (old ? old : "/usr/bin:/bin");
    setenv("PATH", value.c_str(), 1);
#else
    (void)dir;
#endif
}

bool MakeExecutable(const std::string& path) {
#if !defined(_WIN32)
    return chmod(path.c_str(), 0755) == 0;
#else
    (void)path;
    return false;
#endif
}
