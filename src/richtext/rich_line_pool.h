// The storage of one CRichLine's runs: run nodes in chunks that are kept and reused from parse to parse
// (a node's address never changes while the line lives), and one text buffer per parse that holds the
// bytes of every run text and link target of that parse, each followed by a zero.
#pragma once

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

    CString buffer; // this parse's text buffer; run texts are views into it
    char* bytes = nullptr;
    int capacity = 0;
    int used = 0;
    int wanted = MinBuffer; // size of the next buffer, set from the text length at each parse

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

    // A fresh node in its reset state, or null when memory runs out.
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

    // Lets go of the text buffer; the next Keep starts one of about bufferSize bytes.
    void DropBuffer(int bufferSize) {
        buffer.Empty();
        bytes = nullptr;
        capacity = 0;
        used = 0;
        wanted = bufferSize < MinBuffer ? MinBuffer : bufferSize;
    }

    // prefix then text, stored with a zero after it, as a view that shares the buffer. A buffer that is
    // too small (never for a parse whose size was given) is replaced by a new one; views into the old
    // one keep it alive.
    CString Keep(const char* prefix, int prefixLength, const char* text, int length) {
        if (prefixLength < 0) prefixLength = 0;
        if (length < 0) length = 0;
        const int total = prefixLength + length;
        if (total <= 0) return CString();
        if (!bytes || total + 1 > capacity - used) {
            int size = wanted;
            if (size < total + 1) size = total + 1;
            bytes = buffer.Reserve(size);
            capacity = bytes ? size : 0;
            used = 0;
            if (!bytes) return CString();
        }
        if (prefixLength > 0) std::memcpy(bytes + used, prefix, static_cast<size_t>(prefixLength));
        if (length > 0) std::memcpy(bytes + used + prefixLength, text, static_cast<size_t>(length));
        bytes[used + total] = '\0';
        CString view = CString::Share(buffer, used, total);
        used += total + 1;
        return view;
    }
};
