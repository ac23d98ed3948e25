#include "common/block_recycler.h"

#include <climits>
#include <new>

namespace block_recycler {
namespace {

// Up to 71 bytes in steps of 16, so that a block (header, room and terminator) fills a 64-bit C
// runtime's 16-byte granules exactly (the 32-bit header is 4 bytes shorter); wider steps above.
constexpr int Rooms[] = {7, 23, 39, 55, 71, 103, 135, 199, 255, LargestRoom};
constexpr int Classes = static_cast<int>(sizeof Rooms / sizeof Rooms[0]);

// Constant-initialised, so valid before any constructor and after every destructor has run.
CStringData* lists[Classes][MaxPerClass];
int counts[Classes];
bool closed = false; // the module is being unloaded: nothing is listed any more

// Plain blocks, one list per granule count (index 0: one granule).
constexpr int PlainClasses = LargestPlainBytes / PlainGranule;
void* plainLists[PlainClasses][MaxPerClass];
int plainCounts[PlainClasses];
// Bytes listed in all, string and plain blocks alike.
int listedBytes = 0;

// Whether a block of bytes may be listed: the module is not being unloaded and the lists have room.
bool MayList(int bytes) { return !closed && listedBytes <= MaxListedBytes - bytes; }

// The class whose room is exactly room, or -1.
int ClassOfRoom(int room) {
    for (int c = 0; c < Classes; ++c)
        if (Rooms[c] == room) return c;
    return -1;
}

// The smallest class with room for length bytes, or -1.
int ClassFor(int length) {
    for (int c = 0; c < Classes; ++c)
        if (length <= Rooms[c]) return c;
    return -1;
}

// Frees the listed blocks at module unload and lists none after.
struct Closer {
    ~Closer() {
        FreeAll();
        closed = true;
    }
};
Closer closer;

} // namespace

// Bytes of a listed string block of class c.
int BlockBytes(int c) { return static_cast<int>(sizeof(CStringData)) + Rooms[c] + 1; }

void Release(CString& s) {
    CStringData* block = s.GetData();
    const int c = ClassOfRoom(block->nAllocLength);
    if (block->nRefs != 1 || c < 0 || counts[c] >= MaxPerClass || !MayList(BlockBytes(c))) {
        s.Empty();
        return;
    }
    // The block leaves s with its one reference, which the list now holds.
    s.AddRefData();
    s.Empty();
    lists[c][counts[c]++] = block;
    listedBytes += BlockBytes(c);
}

namespace {

// A block of room bytes serves a text of length bytes in place when it is the block that text would
// get: of the smallest class that holds it, or, above the classes, at most twice its size. A stored
// line so never keeps a block sized for a longer line it held before.
bool FitsInPlace(int room, int length) {
    if (length > room) return false;
    const int c = ClassOfRoom(room);
    return c >= 0 ? ClassFor(length) == c : room / 2 <= length;
}

} // namespace

char* Rewrite(CString& s, int length) {
    const CStringData* held = s.GetData();
    if (length <= 0) {
        Release(s);
        return nullptr;
    }
    if (held->nRefs == 1 && FitsInPlace(held->nAllocLength, length)) return s.Rewrite(length);
    Release(s);
    const int c = ClassFor(length);
    if (c < 0) return s.Reserve(length);
    if (counts[c] > 0) {
        CStringData* block = lists[c][--counts[c]];
        listedBytes -= BlockBytes(c);
        block->nDataLength = length;
        char* text = block->data();
        text[0] = '\0';
        text[length] = '\0';
        s = CString::Adopt(text); // takes the list's reference
        return text;
    }
    char* text = s.Reserve(Rooms[c]);
    if (!text) return nullptr;
    s.GetData()->nDataLength = length;
    text[length] = '\0';
    return text;
}

int PlainSize(int bytes) {
    if (bytes <= 0 || bytes > INT_MAX - PlainGranule) return 0;
    return (bytes + PlainGranule - 1) / PlainGranule * PlainGranule;
}

void* TakePlain(int size) {
    const int c = size / PlainGranule - 1;
    if (c >= 0 && c < PlainClasses && plainCounts[c] > 0) {
        listedBytes -= size;
        return plainLists[c][--plainCounts[c]];
    }
    return ::operator new(static_cast<size_t>(size), std::nothrow);
}

void GivePlain(void* block, int size) {
    if (!block) return;
    const int c = size / PlainGranule - 1;
    if (c < 0 || c >= PlainClasses || plainCounts[c] >= MaxPerClass || !MayList(size)) {
        ::operator delete(block);
        return;
    }
    listedBytes += size;
    plainLists[c][plainCounts[c]++] = block;
}

void FreeAll() {
    for (int c = 0; c < PlainClasses; ++c)
        while (plainCounts[c] > 0)
            ::operator delete(plainLists[c][--plainCounts[c]]);
    for (int c = 0; c < Classes; ++c)
        while (counts[c] > 0) {
            const CString last = CString::Adopt(lists[c][--counts[c]]->data()); // frees it
        }
    listedBytes = 0;
}

int ListedForTesting() {
    int n = 0;
    for (int c = 0; c < Classes; ++c)
        n += counts[c];
    for (int c = 0; c < PlainClasses; ++c)
        n += plainCounts[c];
    return n;
}

} // namespace block_recycler
