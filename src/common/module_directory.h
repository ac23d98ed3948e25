// GetModuleDirectory: the directory of the host process's executable, ending in its separator ('\\' on
// Windows, '/' elsewhere). Computed on the first call and cached module-wide; a later call that finds
// the cache empty computes it again. Empty when the executable's name cannot be had whole (see
// platform::ExecutablePath). The data files are found through GetDataDirectory (data_directory.h).
#pragma once

#include "roompanels/cstring.h"

CString GetModuleDirectory();
// Empties the cache (tests).
void ResetModuleDirectoryCache();
