/*
 * Loads the component's shared library and finds its factory by name; the handle must outlive the
 * objects the factory makes, since their code lies in that library.
 */
#include "component_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace demo {

ComponentLibrary::~ComponentLibrary() {
    if (handle_) dlclose(handle_);
}

bool ComponentLibrary::Open(const std::string& path) {
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = "cannot load " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    void* symbol = dlsym(handle_, "CreateOldMjVARO");
    if (!symbol) {
        error_ = path + " does not export CreateOldMjVARO";
        return false;
    }
    create_ = reinterpret_cast<CreateOldMjVAROFunc>(symbol);
    return true;
}

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "./";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

} // namespace demo
