// The storage of one CRichLine's runs: run nodes in chunks that are kept and reused from parse to parse
// (a node's address never changes while the line lives). Run texts and link targets are strings of
// their own: a run's text reaches the host, which may keep it, so it never shares a block.
//
// A node given back keeps its text and link target, and the next parse writes into those blocks when
// nothing else holds them and they have room (it lets go of the others as it reaches them): the node
// that held a run's text last time is the one that gets it again, so parsing a line again (at a new
// width, or the same text once more) allocates nothing for texts that fit. A block a host still holds
// is never written.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/short_copy.h"
#include "richtext/rich_line.h"

struct CRichLine::Pool {
    enum : int { ChunkNodes = 32 };

    struct Chunk {
        RichSegment nodes[ChunkNodes];
        Chunk* next = nullptr;
    };

    Chunk* first = nullptr;
    Chunk* current = nullptr;      // the chunk the next node comes from; null before the first
    RichSegment* cursor = nullptr; // the next node of current; equal to limit when it has none left
    RichSegment* limit = nullptr;  // the end of current's nodes (null before the first)
    int chunksBefore = 0;          // whole chunks before current
    int retained = 0;              // nodes [0, retained) may still hold the blocks of an earlier parse

    // Nodes taken since GiveBackAll, worked out from where the cursor stands.
    int Taken() const { return current ? chunksBefore * ChunkNodes + static_cast<int>(cursor - current->nodes) : 0; }

    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() {
        while (first) {
            Chunk* next = first->next;
            delete first;
            first = next;
        }
    }

    // A node whose other fields are the caller's to set; its strings may hold blocks of an earlier
    // parse that only it holds. Null when memory runs out.
    RichSegment* Take() {
        if (cursor != limit) return cursor++;
        return TakeFromNextChunk();
    }
    RichSegment* TakeFromNextChunk() {
        Chunk* next = nullptr;
        if (!current) {
            if (!first) first = new (std::nothrow) Chunk;
            next = first;
        } else {
            if (!current->next) current->next = new (std::nothrow) Chunk;
            next = current->next;
        }
        if (!next) return nullptr;
        if (current) ++chunksBefore;
        current = next;
        cursor = next->nodes;
        limit = next->nodes + ChunkNodes;
        return cursor++;
    }

    // The node Take gives next, when it exists already (null otherwise).
    RichSegment* PeekNext() const {
        if (cursor != limit) return cursor;
        if (!current) return first ? &first->nodes[0] : nullptr;
        return current->next ? &current->next->nodes[0] : nullptr;
    }

    // f(node) for the nodes from..to-1, in the order Take gives them out (the order of the line's runs),
    // without following the runs' links; stops early where f returns false.
    template <typename F> void ForEachNode(int from, int to, F f) {
        Chunk* chunk = first;
        for (int skip = from / ChunkNodes; chunk && skip > 0; --skip)
            chunk = chunk->next;
        for (int index = from - from % ChunkNodes; chunk && index < to; chunk = chunk->next, index += ChunkNodes)
            for (int k = index < from ? from - index : 0; k < ChunkNodes && index + k < to; ++k)
                if (!f(chunk->nodes[k])) return;
    }
    // f(node) for each node taken since GiveBackAll.
    template <typename F> void ForEachTaken(F f) { ForEachNode(0, Taken(), f); }

    // Every node is free again; the chunks stay for the next parse, and so do the blocks the caller
    // left in the nodes.
    void GiveBackAll() {
        const int taken = Taken();
        if (taken > retained) retained = taken;
        current = nullptr;
        cursor = nullptr;
        limit = nullptr;
        chunksBefore = 0;
    }

    // Frees the blocks left in the nodes that this parse has not taken.
    void DropUnused() {
        const int taken = Taken();
        if (taken >= retained) {
            retained = taken;
            return;
        }
        ForEachNode(taken, retained, [](RichSegment& node) {
            if (!node.text.IsEmpty()) node.text.Empty();
            if (!node.linkTarget.IsEmpty()) node.linkTarget.Empty();
            return true;
        });
        retained = taken;
    }

    // prefix then text, as a string of its own in target: in the block the next node's link target held
    // last time when it has room (the parse asks for a link's target just before it takes the link's
    // first node), else in a new block. Empty when both are empty or memory runs out.
    void Keep(CString& target, const char* prefix, int prefixLength, const char* text, int length) {
        if (prefixLength < 0) prefixLength = 0;
        if (length < 0) length = 0;
        CString kept;
        if (RichSegment* next = PeekNext()) kept.Swap(next->linkTarget);
        // The later pieces of a link the node started last time, in the nodes right after it, share
        // its target: they let go of it, so that the block has one holder again and can be written.
        if (!kept.IsEmpty() && kept.GetData()->nRefs > 1) {
            const int after = Taken() + 1;
            ForEachNode(after, retained, [&kept](RichSegment& node) {
                if (!node.linkTarget.SharesBufferWith(kept)) return false;
                node.linkTarget.Empty();
                return true;
            });
        }
        char* bytes = prefixLength <= INT_MAX - length ? kept.Rewrite(prefixLength + length) : kept.Rewrite(0);
        if (bytes) {
            CopyPiece(bytes, prefix, prefixLength);
            CopyPiece(bytes + prefixLength, text, length);
        }
        target.Swap(kept); // what target held goes with kept
    }
};

inline RichSegment* CRichLine::NewSegment() {
    if (!pool_) pool_ = new (std::nothrow) Pool;
    return pool_ ? pool_->Take() : nullptr;
}

inline void CRichLine::Keep(CString& target, const char* prefix, int prefixLength, const char* bytes, int length) {
    if (pool_) pool_->Keep(target, prefix, prefixLength, bytes, length);
}

// The n-th link run of the module gets n times an odd constant, modulo 2^31: a different positive
// number for each of 2^31 runs in a row, whatever node or text buffer the run reuses. The numbers
// within 256 of an id belong to runs made millions of runs apart, so a payload made up from a real
// one (one more, one string further) names no live link.
inline intptr_t CRichLine::NextLinkId() {
    uint32_t id = 0;
    while (id == 0) {
        ++linkSerial_;
        id = (linkSerial_ * 0x5BD1E995u) & 0x7FFFFFFFu;
    }
    return static_cast<intptr_t>(id);
}
