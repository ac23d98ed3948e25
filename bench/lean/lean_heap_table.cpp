/*
 * Tracks live heap blocks in a static table, so noting a block allocates nothing and cannot call
 * back into the hooks. The hooks report to NoteAllocated and NoteFreed, which do nothing until
 * StartWatchingHeap has cleared the records. After StopWatchingHeap the figures stay readable
 * until the next start.
 */
#include "lean_heap_table.h"
#include "lean_heap.h"

namespace {

// Live blocks by address: linear probing, deletion by shifting the following entries back.
enum : std::size_t { Slots = std::size_t(1) << 17 };
struct Entry {
    const void* block;
    std::size_t size;
};
Entry table[Slots];
std::size_t used = 0;
bool watching = false;
bool overflowed = false;
long long allocations = 0;
long long liveBytes = 0;

std::size_t Home(const void* block) {
    const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(block);
    return static_cast<std::size_t>((a >> 3) * 2654435761u) & (Slots - 1);
}

// Gives the block's slot, or the empty slot that ends its probe. The loop ends because
// NoteAllocated adds no entry once half the slots are taken.
std::size_t Find(const void* block) {
    std::size_t i = Home(block);
    while (table[i].block && table[i].block != block)
        i = (i + 1) & (Slots - 1);
    return i;
}

} // namespace

namespace lean_heap {

bool Watching() { return watching; }

void NoteAllocated(const void* block, std::size_t size) {
    if (!watching || !block) return;
    ++allocations;
    if (used >= Slots / 2) {
        overflowed = true;
        return;
    }
    const std::size_t i = Find(block);
    if (table[i].block)
        liveBytes -= static_cast<long long>(table[i].size); // missed its free: replaced
    else
        ++used;
    table[i] = Entry{block, size};
    liveBytes += static_cast<long long>(size);
}

void NoteFreed(const void* block) {
    if (!watching || !block) return;
    std::size_t i = Find(block);
    if (!table[i].block) return; // allocated before watching started
    liveBytes -= static_cast<long long>(table[i].size);
    --used;
    // Moves back each following entry of the cluster that the gap would cut off from its home slot.
    for (std::size_t j = (i + 1) & (Slots - 1); table[j].block; j = (j + 1) & (Slots - 1)) {
        const std::size_t home = Home(table[j].block);
        // An entry stays if its home lies after the gap and no later than its own slot, counted
        // round the end of the table. With the gap at 5 and an entry at 7, home 6 stays, while
        // home 5 moves to slot 5 and leaves the gap at 7.
        const bool reachable = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (reachable) continue;
        table[i] = table[j];
        i = j;
    }
    table[i] = Entry{nullptr, 0};
}

} // namespace lean_heap

void StartWatchingHeap() {
    for (Entry& e : table)
        e = Entry{nullptr, 0};
    used = 0;
    overflowed = false;
    allocations = 0;
    liveBytes = 0;
    watching = true;
}

void StopWatchingHeap() { watching = false; }
long long HeapAllocations() { return allocations; }
long long HeapLiveBytes() { return liveBytes; }
long long HeapLiveBlocks() { return static_cast<long long>(used); }
bool HeapTableOverflowed() { return overflowed; }
