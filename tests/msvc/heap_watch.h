// Watches the component's use of msvcrt.dll's heap: the loaded library's import slots for malloc,
// calloc, realloc and free are pointed at counting wrappers, so the host sees which blocks the
// component allocates (and how large they are) and which it frees.
#pragma once

#include <stddef.h>

// Redirects the module's heap imports; false if it imports none of them.
bool WatchModuleHeap(void* module);
// A block the component allocated and has not freed: its size, or 0 if the address is not the start of
// one.
size_t LiveComponentBlockSize(const void* block);
// How often the component has freed this address, among its last 4096 frees.
int ComponentFreesOf(const void* block);
int ComponentFrees();
