// The Windows hook: the DLL's import address table entries for msvcrt.dll's heap functions are pointed
// at wrappers that note each block and call the real function.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "lean_heap.h"
#include "lean_heap_table.h"

namespace {

typedef void*(__cdecl* MallocFn)(std::size_t);
typedef void*(__cdecl* CallocFn)(std::size_t, std::size_t);
typedef void*(__cdecl* ReallocFn)(void*, std::size_t);
typedef void(__cdecl* FreeFn)(void*);

// HookComponentHeap fills these before it redirects a slot, because the wrappers call through
// them.
MallocFn realMalloc;
CallocFn realCalloc;
ReallocFn realRealloc;
FreeFn realFree;

void* __cdecl WatchedMalloc(std::size_t size) {
    void* block = realMalloc(size);
    lean_heap::NoteAllocated(block, size);
    return block;
}
void* __cdecl WatchedCalloc(std::size_t count, std::size_t size) {
    void* block = realCalloc(count, size);
    lean_heap::NoteAllocated(block, count * size);
    return block;
}
// A null result for a nonzero size is a failed resize: the old block lives on, so its entry stays.
// The old entry goes before the new one is noted, because a block resized in place keeps its
// address and the other order would erase the new entry.
void* __cdecl WatchedRealloc(void* old, std::size_t size) {
    void* block = realRealloc(old, size);
    if (block || size == 0) lean_heap::NoteFreed(old);
    lean_heap::NoteAllocated(block, size);
    return block;
}
void __cdecl WatchedFree(void* block) {
    lean_heap::NoteFreed(block);
    realFree(block);
}

// Copies the pointer's bytes, since C++ supports a direct cast from an object pointer to a
// function pointer only conditionally. T must be as wide as void*.
template <typename T> T Address(void* p) {
    T value;
    std::memcpy(&value, &p, sizeof value);
    return value;
}

} // namespace

bool HookComponentHeap(void* module) {
    HMODULE runtime = GetModuleHandleA("msvcrt.dll");
    if (!module || !runtime) return false;
    realMalloc = Address<MallocFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "malloc")));
    realCalloc = Address<CallocFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "calloc")));
    realRealloc = Address<ReallocFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "realloc")));
    realFree = Address<FreeFn>(reinterpret_cast<void*>(GetProcAddress(runtime, "free")));
    if (!realMalloc || !realCalloc || !realRealloc || !realFree) return false;
    const std::uintptr_t real[4] = {
        reinterpret_cast<std::uintptr_t>(realMalloc), reinterpret_cast<std::uintptr_t>(realCalloc),
        reinterpret_cast<std::uintptr_t>(realRealloc), reinterpret_cast<std::uintptr_t>(realFree)};
    const std::uintptr_t watched[4] = {
        reinterpret_cast<std::uintptr_t>(&WatchedMalloc), reinterpret_cast<std::uintptr_t>(&WatchedCalloc),
        reinterpret_cast<std::uintptr_t>(&WatchedRealloc), reinterpret_cast<std::uintptr_t>(&WatchedFree)};

    auto* base = static_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return false;
    int redirected = 0;
    // The loader has already put resolved addresses in these slots, so a slot is matched by its
    // value and not by the import's name. A zero Name ends the descriptors, and a zero slot ends
    // the imports of one descriptor.
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d) {
        for (auto* slot = reinterpret_cast<std::uintptr_t*>(base + d->FirstThunk); *slot; ++slot) {
            for (int f = 0; f < 4; ++f) {
                if (*slot != real[f]) continue;
                DWORD old = 0;
                // Import slots may sit on a read-only page: it is made writable for the one store,
                // then given back its former protection.
                if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) continue;
                *slot = watched[f];
                VirtualProtect(slot, sizeof *slot, old, &old);
                ++redirected;
            }
        }
    }
    // One redirected slot is enough for true; a module that imports none of the four functions
    // gives false.
    return redirected > 0;
}
