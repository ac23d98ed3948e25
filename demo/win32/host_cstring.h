// The client's text class as the component's DrawText hands it over: one member m_pchData pointing at
// zero-terminated characters preceded by { nRefs, nDataLength, nAllocLength }, the class library's
// layout. A real client uses its class library's CString here; the sample has no class library, so it
// carries this small equivalent (ROOMPANELS_HOST_CSTRING tells the component's headers to use it).
//
// The component builds the object in the argument slot with one reference taken; the callee's
// destructor drops it, and the last reference frees the block with delete[] on msvcrt.dll's heap,
// which host and component share. A block whose count is negative is locked (never shared or freed).
#pragma once

#include "system.h"

#define ROOMPANELS_HOST_CSTRING 1

struct CStringData {
    long nRefs;
    int nDataLength;
    int nAllocLength;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString {
public:
    CString(const CString& other) : m_pchData(other.m_pchData) {
        if (GetData()->nRefs >= 0) ++GetData()->nRefs;
    }
    CString& operator=(const CString&) = delete;
    ~CString() {
        CStringData* block = GetData();
        if (block->nRefs >= 0 && --block->nRefs == 0) delete[] reinterpret_cast<char*>(block);
    }

    int GetLength() const { return GetData()->nDataLength; }
    const char* GetString() const { return m_pchData; }

private:
    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }

    char* m_pchData;
};

static_assert(sizeof(CString) == sizeof(char*), "the class library's CString is one pointer");
