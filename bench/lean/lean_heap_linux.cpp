// The Linux hook: the harness defines the C allocation functions and forwards them to the C library's
// own entry points; the shared library's C++ runtime, loaded into the same process, calls these.
#include <cstddef>

#include "lean_heap.h"
#include "lean_heap_table.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* old, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    void* block = __libc_malloc(size);
    lean_heap::NoteAllocated(block, size);
    return block;
}
void* calloc(std::size_t count, std::size_t size) {
    void* block = __libc_calloc(count, size);
    lean_heap::NoteAllocated(block, count * size);
    return block;
}
void* realloc(void* old, std::size_t size) {
    void* block = __libc_realloc(old, size);
    if (block || size == 0) lean_heap::NoteFreed(old);
    lean_heap::NoteAllocated(block, size);
    return block;
}
void free(void* block) {
    lean_heap::NoteFreed(block);
    __libc_free(block);
}
}

bool HookComponentHeap(void*) { return true; }
