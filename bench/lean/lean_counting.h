// Marks the work whose instructions callgrind counts (run with --collect-atstart=no): only what runs
// between CountingOn and CountingOff is collected, not the program's set-up, nor Wine's start when the
// Windows build runs under it. Without callgrind's header (or outside callgrind) both do nothing.
#pragma once

#if defined(ROOMPANELS_LEAN_CALLGRIND)
#include <callgrind.h>
inline void CountingOn() { CALLGRIND_TOGGLE_COLLECT; }
inline void CountingOff() { CALLGRIND_TOGGLE_COLLECT; }
#else
inline void CountingOn() {}
inline void CountingOff() {}
#endif
