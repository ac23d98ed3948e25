// The host text class's empty block and its record of releases.
#include "host_cstring.h"

CStringFrees g_cstringFrees;
HostNilBlock g_hostNil = {{-1, 0, 0}, {0, 0, 0, 0}};
