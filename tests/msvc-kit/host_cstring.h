// The host's own text class, laid out and behaving as the class library's: one member m_pchData
// pointing at zero-terminated characters preceded by CStringData. A copy shares the block (unless the
// block is locked, nRefs < 0); the last release frees it with delete[] on msvcrt.dll's heap, which host
// and component share, as the class library would: what a block the component hands over to DrawText
// must survive. A real client uses its class library's CString; the kit's programs have none, so they
// carry this one (ROOMPANELS_HOST_CSTRING tells the component's headers to use it). It needs no system
// header, so it goes with the hand-made declarations and with the Windows headers alike.
#pragma once

#include <stddef.h>

#define ROOMPANELS_HOST_CSTRING 1

struct CStringData {
    long nRefs;
    int nDataLength;
    int nAllocLength;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

// What the host's releases did, for the checks.
struct CStringFrees {
    int heapFrees;   // blocks returned with delete[] on msvcrt.dll's heap
    int poolFrees;   // blocks of a pooled size (64, 128, 256, 512): the class library would misplace them
    void* lastFreed; // the last block returned with delete[]
};
extern CStringFrees g_cstringFrees; // host_cstring.cpp

// The empty text of the host's class library: locked, never freed.
struct HostNilBlock {
    CStringData header;
    char zero[4];
};
extern HostNilBlock g_hostNil; // host_cstring.cpp

class CString {
public:
    CString() : m_pchData(g_hostNil.header.data()) {}
    CString(const CString& other) {
        if (other.GetData()->nRefs >= 0) {
            m_pchData = other.m_pchData;
            ++GetData()->nRefs;
        } else {
            m_pchData = g_hostNil.header.data();
            Assign(other.m_pchData, other.GetData()->nDataLength);
        }
    }
    CString(const char* text, int length) : m_pchData(g_hostNil.header.data()) { Assign(text, length); }
    ~CString() { Release(); }
    CString& operator=(const CString& other) {
        if (m_pchData == other.m_pchData) return *this;
        CString copy(other);
        char* mine = m_pchData;
        m_pchData = copy.m_pchData;
        copy.m_pchData = mine;
        return *this;
    }

    int GetLength() const { return GetData()->nDataLength; }
    const char* GetString() const { return m_pchData; }
    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    // Drops this reference and becomes the host's empty text.
    void Empty() {
        Release();
        m_pchData = g_hostNil.header.data();
    }

private:
    void Assign(const char* text, int length) {
        if (length <= 0) return;
        // Sizes the class library would pool are avoided, so the host's own blocks are heap blocks too.
        int room = length;
        if (room == 64 || room == 128 || room == 256 || room == 512) ++room;
        CStringData* block = reinterpret_cast<CStringData*>(new char[sizeof(CStringData) + room + 1]);
        block->nRefs = 1;
        block->nDataLength = length;
        block->nAllocLength = room;
        __builtin_memcpy(block->data(), text, static_cast<size_t>(length));
        block->data()[length] = '\0';
        m_pchData = block->data();
    }
    void Release() {
        CStringData* block = GetData();
        if (block == &g_hostNil.header) return;
        if (--block->nRefs > 0) return;
        const int room = block->nAllocLength;
        if (room == 64 || room == 128 || room == 256 || room == 512) {
            ++g_cstringFrees.poolFrees; // the class library would put it in a pool: never done here
            return;
        }
        ++g_cstringFrees.heapFrees;
        g_cstringFrees.lastFreed = block;
        delete[] reinterpret_cast<char*>(block);
    }

    char* m_pchData;
};

static_assert(sizeof(CString) == sizeof(char*), "the class library's CString is one pointer");
