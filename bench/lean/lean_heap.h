// Watches the component's heap from the host: every block the component allocates or frees while
// watching is on, with its requested size. On Windows the loaded DLL's import slots for msvcrt.dll's
// malloc, calloc, realloc and free are pointed at counting wrappers, so only the DLL's own blocks are
// seen (the harness has its own runtime's heap calls, not the DLL's slots). On Linux the harness
// defines malloc and its kin, which the shared library's C++ runtime reaches too; the process's other
// allocations are seen as well, so the harness allocates nothing while it watches.
#pragma once

#include <cstddef>

// Prepares watching the library loaded as module (the DLL's handle; ignored on Linux). False when the
// library's heap calls cannot be reached.
bool HookComponentHeap(void* module);

// Starts watching afresh: counts and the table of live blocks are emptied.
void StartWatchingHeap();
void StopWatchingHeap();

long long HeapAllocations(); // allocations (malloc, calloc, realloc to a new size) since StartWatchingHeap
long long HeapLiveBytes();   // requested bytes of the blocks allocated and not freed since then
long long HeapLiveBlocks();
// True when more blocks were live than the table holds: the figures are then too low.
bool HeapTableOverflowed();
