#include "heap_watch.h"

#include <stdint.h>

#include "freestanding_system.h"

namespace {

typedef void*(__cdecl* MallocFn)(size_t);
typedef void*(__cdecl* CallocFn)(size_t, size_t);
typedef void*(__cdecl* ReallocFn)(void*, size_t);
typedef void(__cdecl* FreeFn)(void*);

MallocFn g_malloc;
CallocFn g_calloc;
ReallocFn g_realloc;
FreeFn g_free;

// Live blocks of the component, and the addresses it freed last (a ring), in fixed tables.
enum { MaxLive = 16384, MaxFreed = 4096 };
struct Live {
    const void* block;
    size_t size;
};
Live g_live[MaxLive];
int g_liveCount;
const void* g_freed[MaxFreed];
int g_frees;

void Remember(const void* block, size_t size) {
    if (!block) return;
    if (g_liveCount < MaxLive) g_live[g_liveCount++] = Live{block, size};
}

void Forget(const void* block) {
    if (!block) return;
    // The running total picks the ring slot: free number 4096, counted from 0, overwrites slot 0.
    g_freed[g_frees++ % MaxFreed] = block;
    for (int i = g_liveCount - 1; i >= 0; --i)
        if (g_live[i].block == block) {
            // Order in the table does not matter, so the last entry fills the gap.
            g_live[i] = g_live[--g_liveCount];
            return;
        }
}

void* __cdecl WatchedMalloc(size_t size) {
    void* block = g_malloc(size);
    Remember(block, size);
    return block;
}
void* __cdecl WatchedCalloc(size_t count, size_t size) {
    void* block = g_calloc(count, size);
    Remember(block, count * size);
    return block;
}
void* __cdecl WatchedRealloc(void* old, size_t size) {
    void* block = g_realloc(old, size);
    // A failed realloc leaves the old block valid, so it stays recorded; size 0 frees it and
    // returns null. Forgetting before remembering keeps a block resized in place to one entry,
    // though it still counts as a free.
    if (block || size == 0) Forget(old);
    Remember(block, size);
    return block;
}
void __cdecl WatchedFree(void* block) {
    Forget(block);
    g_free(block);
}

template <typename T> T At(uint8_t* base, uint32_t offset) {
    T value;
    memcpy(&value, base + offset, sizeof value);
    return value;
}

} // namespace

bool WatchModuleHeap(void* module) {
    void* runtime = GetModuleHandleA("msvcrt.dll");
    if (!module || !runtime) return false;
    g_malloc = reinterpret_cast<MallocFn>(GetProcAddress(runtime, "malloc"));
    g_calloc = reinterpret_cast<CallocFn>(GetProcAddress(runtime, "calloc"));
    g_realloc = reinterpret_cast<ReallocFn>(GetProcAddress(runtime, "realloc"));
    g_free = reinterpret_cast<FreeFn>(GetProcAddress(runtime, "free"));
    const uintptr_t real[4] = {reinterpret_cast<uintptr_t>(g_malloc), reinterpret_cast<uintptr_t>(g_calloc),
                               reinterpret_cast<uintptr_t>(g_realloc), reinterpret_cast<uintptr_t>(g_free)};
    const uintptr_t watched[4] = {
        reinterpret_cast<uintptr_t>(&WatchedMalloc), reinterpret_cast<uintptr_t>(&WatchedCalloc),
        reinterpret_cast<uintptr_t>(&WatchedRealloc), reinterpret_cast<uintptr_t>(&WatchedFree)};

    // The PE image: DOS header -> NT headers -> the import directory (data directory 1) -> for each
    // imported DLL its bound import address table, a zero-terminated array of addresses.
    uint8_t* base = static_cast<uint8_t*>(module);
    const uint32_t nt = At<uint32_t>(base, 0x3C);
    // 24 skips the PE signature (4) and file header (20), 96 reaches the data directories of a
    // 32-bit optional header, and 8 skips the first directory. With nt = 0x80 the field is at
    // 0x100.
    const uint32_t imports = At<uint32_t>(base, nt + 24 + 96 + 8);
    if (!imports) return false;
    int redirected = 0;
    for (uint32_t d = imports;; d += 20) {
        const uint32_t name = At<uint32_t>(base, d + 12);
        const uint32_t table = At<uint32_t>(base, d + 16);
        if (!name || !table) break;
        for (uint32_t slot = table;; slot += 4) {
            const uintptr_t target = At<uint32_t>(base, slot);
            if (!target) break;
            for (int f = 0; f < 4; ++f) {
                // Slots are matched by bound address, not by import name, so this works only after
                // the loader has filled the table.
                if (target != real[f]) continue;
                unsigned long old = 0;
                // The table's page may be read-only, so it is made writable for the store and then
                // gets its former protection back.
                if (!VirtualProtect(base + slot, 4, PageReadWrite, &old)) continue;
                memcpy(base + slot, &watched[f], 4);
                VirtualProtect(base + slot, 4, old, &old);
                ++redirected;
            }
        }
    }
    return redirected > 0;
}

size_t LiveComponentBlockSize(const void* block) {
    for (int i = 0; i < g_liveCount; ++i)
        if (g_live[i].block == block) return g_live[i].size;
    return 0;
}

int ComponentFreesOf(const void* block) {
    int n = 0;
    // Until the ring has wrapped, only the first g_frees slots hold addresses.
    const int kept = g_frees < MaxFreed ? g_frees : MaxFreed;
    for (int i = 0; i < kept; ++i)
        n += g_freed[i] == block ? 1 : 0;
    return n;
}

int ComponentFrees() { return g_frees; }
