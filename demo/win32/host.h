// Everything a source of the sample host needs from the system and the component, in the order that
// works: the system headers, the client's text class, then the component's umbrella header (which
// undoes the LoadImage and DrawText macros of <windows.h>).
#pragma once

#include "windows_system.h"

#include "host_cstring.h"

#include "roompanels/roompanels.h"
