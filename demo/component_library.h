// ComponentLibrary: the component loaded at run time from libroompanels.so beside the executable.
// The demo is never linked against the component; it knows it only through the public headers.
#pragma once

#include <string>

#include "roompanels/roompanels.h"

namespace demo {

class ComponentLibrary {
public:
    ComponentLibrary() = default;
    ~ComponentLibrary();
    ComponentLibrary(const ComponentLibrary&) = delete;
    ComponentLibrary& operator=(const ComponentLibrary&) = delete;

    // Opens the library at path and finds CreateOldMjVARO; false with Error() set.
    bool Open(const std::string& path);
    // A new panel pair from the factory, or null.
    IPanelPair* Create() const { return create_ ? create_() : nullptr; }
    const std::string& Error() const { return error_; }

private:
    void* handle_ = nullptr;
    CreateOldMjVAROFunc create_ = nullptr;
    std::string error_;
};

// The directory of the running executable, ending in '/'.
std::string ExecutableDirectory();

} // namespace demo
