// The modules loaded in the harness's process and where they are: scripts/instructions.sh sets the
// instructions callgrind counted at each address against these ranges, because under Wine callgrind
// names no object for code in a Windows DLL (every DLL is one unnamed object), so the DLL's own
// instructions cannot be told from Wine's by callgrind's objects.
#pragma once

#include <cstdio>

// One line per module: "lean-module NAME BASE SIZE", base and size in hexadecimal. Prints nothing
// where the system has no such list to give (Linux: callgrind names its objects there).
void PrintModuleRanges(std::FILE* out);
