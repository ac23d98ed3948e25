// GetModuleDirectory: the directory of the host process's executable, ending in its separator ('\\' on
// Windows, '/' elsewhere). Computed on the first call and cached module-wide; a later call that finds
// the cache empty computes it again. Callers append relative names ("./data/gamevip.tga") unchanged.
#pragma once

#include "roompanels/cstring.h"

CString GetModuleDirectory();
// Empties the cache (tests).
void ResetModuleDirectoryCache();
