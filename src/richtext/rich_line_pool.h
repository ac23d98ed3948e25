// The storage of one CRichLine's runs: run nodes in chunks that are kept and reused from parse to parse
// (a node's address never changes while the line lives). Run texts and link targets are strings of
// their own: a run's text reaches the host, which may keep it, so it never shares a block.
//
// The blocks of the runs that are dropped, where nothing else holds them, become spares in the order
// they were made; the next parse takes them in that order and writes its texts into them. So parsing a
// line again (at a new width, or the same text once more) allocates nothing for texts that fit in the
// blocks of the last parse. A block a host still holds is never reused.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "richtext/rich_line.h"

// The first and last sizeof(Word) bytes of n >= sizeof(Word), which cover all n when n <= 2 * sizeof(Word).
template <typename Word> void CopyEnds(char* to, const char* from, int n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - static_cast<int>(sizeof tail), sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - static_cast<int>(sizeof tail), &tail, sizeof tail);
}

// memcpy for the short pieces a line is made of, without a call for up to 16 bytes.
inline void CopyPiece(char* to, const char* from, int n) {
    if (n > 16)
        std::memcpy(to, from, static_cast<size_t>(n));
    else if (n >= 8)
        CopyEnds<uint64_t>(to, from, n);
    else if (n >= 4)
        CopyEnds<uint32_t>(to, from, n);
    else
        for (int k = 0; k < n; ++k)
            to[k] = from[k];
}

struct CRichLine::Pool {
    // Each node holds at most a text and a link target, so a chunk's spare slots take every block its
    // nodes can give back.
    enum : int { ChunkNodes = 32, SparesPerChunk = 2 * ChunkNodes };

    struct Chunk {
        RichSegment nodes[ChunkNodes];
        CString spares[SparesPerChunk];
        Chunk* next = nullptr;
    };

    Chunk* first = nullptr;
    Chunk* current = nullptr; // the chunk the next node comes from; null before the first
    int usedInCurrent = 0;
    int chunkCount = 0;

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

    // A node with empty strings (its other fields are the caller's to set), or null when memory runs out.
    RichSegment* Take() {
        if (current && usedInCurrent < ChunkNodes) return &current->nodes[usedInCurrent++];
        return TakeFromNextChunk();
    }
    RichSegment* TakeFromNextChunk() {
        if (!current) {
            if (!first) first = NewChunk();
            if (!first) return nullptr;
            current = first;
            usedInCurrent = 0;
        }
        if (usedInCurrent == ChunkNodes) {
            if (!current->next) current->next = NewChunk();
            if (!current->next) return nullptr;
            current = current->next;
            usedInCurrent = 0;
        }
        return &current->nodes[usedInCurrent++];
    }

    // Every node is free again (the caller has reset them); the chunks stay for the next parse.
    void GiveBackAll() {
        current = nullptr;
        usedInCurrent = 0;
    }

    // Makes out (an empty string) a string of length bytes for the caller to fill: in the next spare
    // block when it has exactly that room (the parse asks for its texts in the order the last one made
    // them), else in one of the same size among the few after it (blocks a host holds, or a new width,
    // shift the order), else in the next spare when it has room, else in a new block. Null when
    // length <= 0 or memory runs out (out is empty then).
    char* Fill(CString& out, int length) {
        if (length <= 0 || spareNext >= spareCount) return out.Reserve(length);
        CString& next = Spare(spareNext);
        if (next.GetData()->nAllocLength == length) return TakeSpare(out, next, length);
        const int end = spareCount < spareNext + SpareLookahead ? spareCount : spareNext + SpareLookahead;
        for (int k = spareNext + 1; k < end; ++k) {
            CString& spare = Spare(k);
            if (spare.GetData()->nAllocLength == length) return TakeSpare(out, spare, length);
        }
        if (next.GetData()->nAllocLength > length) return TakeSpare(out, next, length);
        // Too small for this text: let go, so that the window moves on.
        next.Empty();
        SkipTaken();
        return out.Reserve(length);
    }

    // prefix then text, as a string of its own (empty when both are empty or memory runs out).
    CString Keep(const char* prefix, int prefixLength, const char* text, int length) {
        if (prefixLength < 0) prefixLength = 0;
        if (length < 0) length = 0;
        if (prefixLength > INT_MAX - length) return CString();
        CString kept;
        char* bytes = Fill(kept, prefixLength + length);
        if (!bytes) return CString();
        CopyPiece(bytes, prefix, prefixLength);
        CopyPiece(bytes + prefixLength, text, length);
        return kept;
    }

    // Takes s's block as a spare when nothing else holds it; s is empty afterwards either way.
    void Retire(CString& s) {
        if (s.IsEmpty()) return;
        if (s.GetData()->nRefs == 1 && spareCount < chunkCount * SparesPerChunk)
            Spare(spareCount++).Swap(s); // the slot was empty
        else
            s.Empty();
    }

    // Frees the spares no parse has taken.
    void DropSpares() {
        for (int k = spareNext; k < spareCount; ++k)
            Spare(k).Empty();
        spareCount = 0;
        spareNext = 0;
    }

private:
    Chunk* NewChunk() {
        Chunk* chunk = new (std::nothrow) Chunk;
        if (chunk) ++chunkCount;
        return chunk;
    }
    // The k-th spare slot, k < chunkCount * SparesPerChunk; a line has a chunk or two.
    CString& Spare(int k) {
        if (k < SparesPerChunk) return first->spares[k];
        Chunk* chunk = first;
        for (; k >= SparesPerChunk; k -= SparesPerChunk)
            chunk = chunk->next;
        return chunk->spares[k];
    }
    char* TakeSpare(CString& out, CString& spare, int length) {
        {
            CString taken;
            taken.Swap(spare); // the slot is left empty
            out.Swap(taken);   // what out held goes with taken
        }
        SkipTaken();
        return out.Rewrite(length);
    }
    void SkipTaken() {
        while (spareNext < spareCount && Spare(spareNext).IsEmpty())
            ++spareNext;
    }

    enum : int { SpareLookahead = 8 };
    int spareCount = 0; // slots [spareNext, spareCount) hold the spares; the rest are empty
    int spareNext = 0;
};

inline RichSegment* CRichLine::NewSegment() {
    if (!pool_) pool_ = new (std::nothrow) Pool;
    return pool_ ? pool_->Take() : nullptr;
}
