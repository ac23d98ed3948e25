// The watcher's record of live blocks: a fixed open-addressing table (it may not allocate itself),
// shared by the Windows and Linux hooks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lean_heap {

// Called by the hooks on each allocation, release and resize while watching is on.
void NoteAllocated(const void* block, std::size_t size);
void NoteFreed(const void* block);
bool Watching();

} // namespace lean_heap
