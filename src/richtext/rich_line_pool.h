// The storage of one CRichLine's runs: run nodes in chunks of growing size (4, 8, 16, ...) that are kept
// and reused from parse to parse (a node's address never changes while the line lives), and the link
// targets of the runs in byte chunks of the line's own (they never reach the host). Run texts are
// strings of their own: a run's text reaches the host, which may keep it, so it never shares a block.
//
// A node given back keeps its text, and the next parse writes into that block when nothing else holds
// it and it has room (it lets go of the others as it reaches them): the node that held a run's text
// last time is the one that gets it again, so parsing a line again (at a new width, or the same text
// once more) allocates nothing for texts that fit. A block a host still holds is never written. A block
// the line lets go of while it alone holds it goes to the block recycler for the next line to take.
#pragma once

#include <climits>
#include <cstring>
#include <new>

#include "common/block_recycler.h"
#include "common/short_copy.h"
#include "richtext/rich_line.h"

struct CRichLine::Pool {
    enum : int { FirstChunkNodes = 4, FirstTargetBytes = 64 };

    // A chunk of nodes, one allocation: this header, then capacity nodes.
    struct Chunk {
        Chunk* next;
        int capacity;
        RichSegment* Nodes() { return reinterpret_cast<RichSegment*>(this + 1); }
    };
    static_assert(sizeof(Chunk) % alignof(RichSegment) == 0, "the nodes follow the header aligned");

    // A chunk of link-target records (LinkTarget), one allocation: this header, then size bytes.
    struct TargetChunk {
        TargetChunk* next;
        int size;
        int used;
        char* Bytes() { return reinterpret_cast<char*>(this + 1); }
    };

    Chunk* first = nullptr;
    Chunk* current = nullptr;             // the chunk the next node comes from; null before the first
    RichSegment* cursor = nullptr;        // the next node of current; equal to limit when it has none left
    RichSegment* limit = nullptr;         // the end of current's nodes (null before the first)
    int takenBefore = 0;                  // nodes in the chunks before current
    int retained = 0;                     // nodes [0, retained) may still hold the blocks of an earlier parse
    TargetChunk* targets = nullptr;       // the first target chunk
    TargetChunk* targetCurrent = nullptr; // where the next record goes; null before the first

    // Nodes taken since GiveBackAll, worked out from where the cursor stands.
    int Taken() const { return current ? takenBefore + static_cast<int>(cursor - current->Nodes()) : 0; }

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        while (first) {
            Chunk* next = first->next;
            RichSegment* nodes = first->Nodes();
            for (int k = first->capacity; k-- > 0;)
                nodes[k].~RichSegment();
            first->~Chunk();
            ::operator delete(first);
            first = next;
        }
        while (targets) {
            TargetChunk* next = targets->next;
            ::operator delete(targets);
            targets = next;
        }
    }

    static Chunk* NewChunk(int capacity) {
        void* at = ::operator new(sizeof(Chunk) + sizeof(RichSegment) * static_cast<size_t>(capacity), std::nothrow);
        if (!at) return nullptr;
        Chunk* chunk = new (at) Chunk{nullptr, capacity};
        RichSegment* nodes = chunk->Nodes();
        for (int k = 0; k < capacity; ++k)
            new (&nodes[k]) RichSegment;
        return chunk;
    }

    // A node whose other fields are the caller's to set; its text may hold a block of an earlier parse
    // that only it holds. Null when memory runs out.
    RichSegment* Take() {
        if (cursor != limit) return cursor++;
        return TakeFromNextChunk();
    }
    RichSegment* TakeFromNextChunk() {
        Chunk* next = nullptr;
        if (!current) {
            if (!first) first = NewChunk(FirstChunkNodes);
            next = first;
        } else {
            // Each chunk twice the one before, up to a few thousand nodes.
            if (!current->next && current->capacity <= INT_MAX / 4 / static_cast<int>(sizeof(RichSegment)))
                current->next = NewChunk(current->capacity * 2);
            next = current->next;
        }
        if (!next) return nullptr;
        if (current) takenBefore += current->capacity;
        current = next;
        cursor = next->Nodes();
        limit = cursor + next->capacity;
        return cursor++;
    }

    // f(node) for the nodes from..to-1, in the order Take gives them out (the order of the line's runs),
    // without following the runs' links; stops early where f returns false.
    template <typename F> void ForEachNode(int from, int to, F f) {
        int index = 0; // the first node of chunk
        for (Chunk* chunk = first; chunk && index < to; index += chunk->capacity, chunk = chunk->next)
            for (int k = index < from ? from - index : 0; k < chunk->capacity && index + k < to; ++k)
                if (!f(chunk->Nodes()[k])) return;
    }
    // f(node) for each node taken since GiveBackAll.
    template <typename F> void ForEachTaken(F f) { ForEachNode(0, Taken(), f); }

    // Every node is free again, and so is the target storage; the chunks stay for the next parse, and
    // so do the blocks the caller left in the nodes.
    void GiveBackAll() {
        const int taken = Taken();
        if (taken > retained) retained = taken;
        current = nullptr;
        cursor = nullptr;
        limit = nullptr;
        takenBefore = 0;
        for (TargetChunk* chunk = targets; chunk; chunk = chunk->next)
            chunk->used = 0;
        targetCurrent = targets;
    }

    // Frees the blocks left in the nodes that this parse has not taken.
    void DropUnused() {
        const int taken = Taken();
        if (taken >= retained) {
            retained = taken;
            return;
        }
        ForEachNode(taken, retained, [](RichSegment& node) {
            if (!node.text.IsEmpty()) block_recycler::Release(node.text);
            return true;
        });
        retained = taken;
    }

    // Room for a record of bytes bytes (a multiple of the length's size) in the target chunks: in the
    // current one, a later one kept from an earlier parse, or a new one at least twice the last. Null
    // when memory runs out.
    char* TargetRoom(int bytes) {
        for (TargetChunk* chunk = targetCurrent; chunk; chunk = chunk->next) {
            if (chunk->size - chunk->used >= bytes) {
                targetCurrent = chunk;
                char* at = chunk->Bytes() + chunk->used;
                chunk->used += bytes;
                return at;
            }
            if (!chunk->next) break;
        }
        TargetChunk* last = targetCurrent;
        while (last && last->next)
            last = last->next;
        int size = last ? last->size * 2 : static_cast<int>(FirstTargetBytes);
        if (size < bytes) size = bytes;
        void* at = ::operator new(sizeof(TargetChunk) + static_cast<size_t>(size), std::nothrow);
        if (!at) return nullptr;
        TargetChunk* chunk = new (at) TargetChunk{nullptr, size, bytes};
        if (last)
            last->next = chunk;
        else
            targets = chunk;
        targetCurrent = chunk;
        return chunk->Bytes();
    }

    // prefix then text, as a record of the target storage, in target. Empty when both are empty or
    // memory runs out.
    void Keep(LinkTarget& target, const char* prefix, int prefixLength, const char* text, int length) {
        if (prefixLength < 0) prefixLength = 0;
        if (length < 0) length = 0;
        target.Empty();
        if (prefixLength > INT_MAX / 2 - length || prefixLength + length == 0) return;
        const int total = prefixLength + length;
        // The length, the bytes and a terminator, rounded up to keep the next record's length aligned.
        const int size = static_cast<int>(sizeof(int)) + (total + 1 + static_cast<int>(sizeof(int)) - 1) /
                                                             static_cast<int>(sizeof(int)) *
                                                             static_cast<int>(sizeof(int));
        char* record = TargetRoom(size);
        if (!record) return;
        std::memcpy(record, &total, sizeof total);
        char* bytes = record + sizeof(int);
        CopyPiece(bytes, prefix, prefixLength);
        CopyPiece(bytes + prefixLength, text, length);
        bytes[total] = '\0';
        target = LinkTarget(record);
    }
};

inline RichSegment* CRichLine::NewSegment() {
    if (!pool_) pool_ = new (std::nothrow) Pool;
    return pool_ ? pool_->Take() : nullptr;
}

inline void CRichLine::Keep(LinkTarget& target, const char* prefix, int prefixLength, const char* bytes, int length) {
    if (pool_) pool_->Keep(target, prefix, prefixLength, bytes, length);
}

// The n-th link run of the module gets n times an odd constant, modulo 2^31: a different positive
// number for each of 2^31 runs in a row, whatever node or text buffer the run reuses. The numbers
// within 256 of an id belong to runs made millions of runs apart, so a payload made up from a real
// one (one more, one string further) names no live link.
inline int32_t CRichLine::NextLinkId() {
    uint32_t id = 0;
    while (id == 0) {
        ++linkSerial_;
        id = (linkSerial_ * 0x5BD1E995u) & 0x7FFFFFFFu;
    }
    return static_cast<int32_t>(id);
}
