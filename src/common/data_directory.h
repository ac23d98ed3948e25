// Where the component's data files are: rank.ini and the badges under data/.
//
// The executable's directory (GetModuleDirectory), except on Linux when the environment variable
// ROOMPANELS_DATA_DIR holds an absolute directory: packages install the data files under a data
// directory of their own (<prefix>/share/roompanels), and the host names it there. A relative or empty
// value is ignored. Windows always uses the executable's directory.
//
// Empty when there is none: the data files are then not read at all, never relative to the working
// directory.
#pragma once

#include "roompanels/cstring.h"

// The directory, ending in the path separator, or an empty text.
CString GetDataDirectory();
// The directory followed by name, unchanged ("./data/gamevip.tga", "rank.ini"); an empty text when
// there is no data directory.
CString DataFilePath(const char* name);
