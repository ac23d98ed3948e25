/*
 * An empty definition, so callers on Linux need no platform check.
 */
#include "lean_modules.h"

void PrintModuleRanges(std::FILE*) {}
