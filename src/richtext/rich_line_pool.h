// The storage of one CRichLine's runs: run nodes in chunks that are kept and reused from parse to parse
// (a node's address never changes while the line lives). Run texts and link targets are strings of
// their own: a run's text reaches the host, which may keep it, so it never shares a block.
#pragma once

#include <climits>
#include <cstring>
#include <new>

#include "richtext/rich_line.h"

struct CRichLine::Pool {
    enum : int { ChunkNodes = 32, MinBuffer = 64 };

    struct Chunk {
        RichSegment nodes[ChunkNodes];
        Chunk* next = nullptr;
    };

    Chunk* first = nullptr;
    Chunk* current = nullptr; // the chunk the next node comes from; null before the first
    int usedInCurrent = 0;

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
        if (!current) {
            if (!first) first = new (std::nothrow) Chunk;
            if (!first) return nullptr;
            current = first;
            usedInCurrent = 0;
        }
        if (usedInCurrent == ChunkNodes) {
            if (!current->next) current->next = new (std::nothrow) Chunk;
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

    // prefix then text, as a new string (empty when both are empty or memory runs out).
    static CString Keep(const char* prefix, int prefixLength, const char* text, int length) {
        if (prefixLength < 0) prefixLength = 0;
        if (length < 0) length = 0;
        if (prefixLength > INT_MAX - length) return CString();
        CString kept;
        char* bytes = kept.Reserve(prefixLength + length);
        if (!bytes) return CString();
        if (prefixLength > 0) std::memcpy(bytes, prefix, static_cast<size_t>(prefixLength));
        if (length > 0) std::memcpy(bytes + prefixLength, text, static_cast<size_t>(length));
        return kept;
    }
};
