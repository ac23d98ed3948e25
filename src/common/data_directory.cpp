#include "common/data_directory.h"

#include <cstdlib>

#include "common/module_directory.h"
#include "platform/platform.h"

CString GetDataDirectory() {
#if !defined(_WIN32)
    // Read at each call (the panels' Init): a host may set it before it creates the panels.
    const char* packaged = std::getenv("ROOMPANELS_DATA_DIR");
    if (packaged && packaged[0] == '/') {
        CString directory(packaged);
        if (directory.GetAt(directory.GetLength() - 1) != '/') directory += '/';
        return directory;
    }
#endif
    return GetModuleDirectory();
}

CString DataFilePath(const char* name) {
    const CString directory = GetDataDirectory();
    if (directory.IsEmpty()) return CString();
    return directory + name;
}
