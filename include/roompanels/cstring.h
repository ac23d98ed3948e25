// CString: the byte string (GBK text) that crosses the host boundary, for example as the text argument
// of IHostRenderer::DrawText, which the host receives by value.
//
// Layout, the same as the Windows class library's string, on every platform: one pointer member,
// m_pchData, to zero-terminated characters that are preceded by a CStringData header
// { nRefs, nDataLength, nAllocLength }. So a host built with the class library can take the text as
// its own CString: define ROOMPANELS_HOST_CSTRING before including the component's headers to use the
// class library's class instead of this one. That class must already be declared, as a global CString
// of exactly this layout in an ANSI (char) build: the class library's own, not a later CStringT
// template or a wide-character build. The header checks only that it is one pointer in size.
//
// - Immutable text in a reference-counted block: a copy shares the block and allocates nothing; every
//   operation that makes new text makes a new block (Rewrite alone reuses a block that no other string
//   holds). Whoever drops the last reference frees the block.
// - Every block is one allocation from the C runtime heap that host and component share (operator
//   new[] over malloc: msvcrt.dll on Windows), with an nAllocLength that is never exactly 64, 128, 256
//   or 512, so the class library frees it with delete[] like any string of its own. A host may keep a
//   text past the call and past unloading the library. On Windows the blocks are msvcrt.dll's: a host
//   whose class library runs on another C runtime (a debug build, a newer runtime) must copy the
//   characters of what it keeps instead of keeping the string.
// - The empty text shares one block whose count starts so high that it never reaches zero: it is never
//   freed, whatever a host does with it. The block is allocated on the shared heap on every platform,
//   so a host may keep an empty text past unloading the library. Each module that includes this
//   header has its own such block (the pointer to it is a static of the module), made on first use;
//   a text from one module that reaches another keeps pointing at its maker's block, which is on the
//   heap and never freed, so that is safe. Only if that first allocation fails do empty texts use a
//   block inside the module until an allocation succeeds.
// - Single-threaded: the reference count is a plain integer.
#pragma once

#if !defined(ROOMPANELS_HOST_CSTRING)

#include <limits.h>
#include <stdarg.h>
#include <stddef.h>

#if defined(_MSC_VER) && defined(__STDC_HOSTED__) && !__STDC_HOSTED__
// A host of the client's ABI built without a C runtime's headers: the few C library functions the text
// type uses, as msvcrt.dll exports them. Format is left out there (msvcrt.dll has no vsnprintf).
extern "C" {
void* __cdecl malloc(size_t size);
void __cdecl free(void* block);
size_t __cdecl strlen(const char* text);
void* __cdecl memcpy(void* to, const void* from, size_t size);
int __cdecl memcmp(const void* a, const void* b, size_t size);
}
#define ROOMPANELS_CSTRING_FORMAT 0
#else
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define ROOMPANELS_CSTRING_FORMAT 1
#endif

// The component and g++ hosts allocate blocks with operator new[] (over malloc); MSVC-ABI hosts, which
// may have no C++ library headers, with malloc itself: the same heap either way.
#if !defined(_MSC_VER)
#include <new>
#endif

// Under the leak sanitizer the empty text's block, kept on purpose and unreachable once the library
// that made it is unloaded, is marked as no leak.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ROOMPANELS_LEAK_SANITIZER 1
#endif
#endif
#if !defined(ROOMPANELS_LEAK_SANITIZER) && defined(__SANITIZE_ADDRESS__) && !defined(_MSC_VER)
#define ROOMPANELS_LEAK_SANITIZER 1
#endif
#if defined(ROOMPANELS_LEAK_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#if defined(__GNUC__)
#define ROOMPANELS_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ROOMPANELS_PRINTF_FORMAT(fmt, args)
#endif

// The header in front of every string's characters.
struct CStringData {
    long nRefs;       // references; the empty text's block holds EmptyRefs and more
    int nDataLength;  // bytes of text, without the terminator
    int nAllocLength; // bytes of room for text, without the terminator
    char* data() noexcept { return reinterpret_cast<char*>(this + 1); }
};

class CString {
public:
    CString() noexcept : m_pchData(EmptyBlock()->data()) { ++GetData()->nRefs; }
    CString(const char* text) : CString() { Assign(text, text ? static_cast<int>(strlen(text)) : 0); }
    CString(const char* text, int length) : CString() { Assign(text, length); }
    CString(const CString& other) noexcept : m_pchData(other.m_pchData) { ++GetData()->nRefs; }
    CString(CString&& other) noexcept : CString() { Swap(other); }
    ~CString() { Drop(); }

    CString& operator=(const CString& other) noexcept {
        ++other.GetData()->nRefs;
        Drop();
        m_pchData = other.m_pchData;
        return *this;
    }
    CString& operator=(CString&& other) noexcept {
        if (this != &other) {
            CString old(static_cast<CString&&>(other));
            Swap(old);
        }
        return *this;
    }
    CString& operator=(const char* text) {
        CString copy(text);
        Swap(copy);
        return *this;
    }

    int GetLength() const noexcept { return GetData()->nDataLength; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    const char* GetString() const noexcept { return m_pchData; }
    operator const char*() const noexcept { return m_pchData; }
    // The byte at index, or 0 outside the text.
    char GetAt(int index) const noexcept { return index >= 0 && index < GetLength() ? m_pchData[index] : '\0'; }
    void Empty() noexcept {
        CString empty;
        Swap(empty);
    }

#if ROOMPANELS_CSTRING_FORMAT
    // Replaces the text with printf-style formatted text ("%s", "%d", "%x", ...).
    void Format(const char* format, ...) ROOMPANELS_PRINTF_FORMAT(2, 3) {
        if (!format) {
            Empty();
            return;
        }
        va_list args;
        va_start(args, format);
        va_list measure;
        va_copy(measure, args);
        const int needed = vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        CString result;
        char* out = needed > 0 ? result.Reserve(needed) : nullptr;
        if (out) vsnprintf(out, static_cast<size_t>(needed) + 1, format, args);
        va_end(args);
        Swap(result);
    }
#endif

    // Substrings. Counts and positions are clamped to the text.
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const {
        const int length = GetLength();
        if (count < 0) count = 0;
        if (count > length) count = length;
        return Mid(length - count, count);
    }
    CString Mid(int first) const { return Mid(first, GetLength()); }
    CString Mid(int first, int count) const {
        const int length = GetLength();
        if (first < 0) first = 0;
        if (first > length) first = length;
        if (count < 0) count = 0;
        if (count > length - first) count = length - first;
        if (first == 0 && count == length) return *this;
        return CString(m_pchData + first, count);
    }

    // Position of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const noexcept {
        const int length = GetLength();
        if (start < 0) start = 0;
        for (int i = start; i < length; ++i)
            if (m_pchData[i] == ch) return i;
        return -1;
    }
    int Find(const char* sub, int start = 0) const noexcept {
        if (!sub) return -1;
        const int length = GetLength();
        if (start < 0) start = 0;
        const size_t size = strlen(sub);
        if (size > static_cast<size_t>(length)) return -1;
        const int n = static_cast<int>(size);
        for (int i = start; i <= length - n; ++i) // no i + n: start may be as large as INT_MAX
            if (memcmp(m_pchData + i, sub, static_cast<size_t>(n)) == 0) return i;
        return -1;
    }

    CString& operator+=(const CString& other) {
        const CString keep(other); // other may be this string
        return Append(keep.m_pchData, keep.GetLength());
    }
    CString& operator+=(const char* text) { return Append(text, text ? static_cast<int>(strlen(text)) : 0); }
    CString& operator+=(char ch) { return Append(&ch, 1); }
    CString& Append(const char* text, int length) {
        const int have = GetLength();
        if (!text || length <= 0 || length > INT_MAX - have) return *this;
        CString result;
        char* out = result.Reserve(have + length);
        if (!out) return *this;
        memcpy(out, m_pchData, static_cast<size_t>(have));
        memcpy(out + have, text, static_cast<size_t>(length));
        Swap(result);
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, const char* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }

    int Compare(const char* text) const noexcept {
        if (!text) text = "";
        const size_t n = strlen(text);
        const size_t have = static_cast<size_t>(GetLength());
        const int c = memcmp(m_pchData, text, n < have ? n : have);
        if (c != 0) return c < 0 ? -1 : 1;
        return have == n ? 0 : (have < n ? -1 : 1);
    }
    friend bool operator==(const CString& a, const CString& b) noexcept {
        return a.GetLength() == b.GetLength() &&
               memcmp(a.m_pchData, b.m_pchData, static_cast<size_t>(a.GetLength())) == 0;
    }
    friend bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) noexcept { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) noexcept { return a.Compare(b.m_pchData) < 0; }

    // Makes this string own a new block of length bytes (plus the terminator) and returns its
    // characters for the caller to fill; null (and an empty string) if length <= 0 or the allocation
    // fails.
    char* Reserve(int length) {
        Empty();
        if (length <= 0 || length > INT_MAX - static_cast<int>(sizeof(CStringData)) - 2) return nullptr;
        CStringData* block = NewBlock(length);
        if (!block) return nullptr;
        block->nRefs = 1;
        block->nDataLength = length;
        char* text = block->data();
        text[0] = '\0';
        text[length] = '\0';
        Drop();
        m_pchData = text;
        return text;
    }

    // Reserve, except that a string that is the only holder of its block, and whose block has room for
    // length bytes, keeps that block: no other string can see the text it held, so nothing is allocated.
    char* Rewrite(int length) {
        CStringData* block = GetData();
        if (block->nRefs != 1 || length <= 0 || length > block->nAllocLength) return Reserve(length);
        block->nDataLength = length;
        char* text = block->data();
        text[0] = '\0';
        text[length] = '\0';
        return text;
    }

    // Exchanges the blocks of two strings; no count changes.
    void Swap(CString& other) noexcept {
        char* p = m_pchData;
        m_pchData = other.m_pchData;
        other.m_pchData = p;
    }

    // The header in front of the characters.
    CStringData* GetData() const noexcept { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    // True when both strings hold the same block (copies share one).
    bool SharesBufferWith(const CString& other) const noexcept { return m_pchData == other.m_pchData; }

    // A reference handed over as a bare pointer to the characters (the MSVC way of passing a CString
    // by value, spelled out for compilers that pass it otherwise): AddRefData takes one reference and
    // returns the pointer; Adopt makes a string that owns the reference such a pointer carries.
    char* AddRefData() const noexcept {
        ++GetData()->nRefs;
        return m_pchData;
    }
    static CString Adopt(char* data) noexcept { return data ? CString(data, AdoptTag()) : CString(); }

    // The count the empty text's block starts with; it only ever moves by balanced steps around it.
    enum : long { EmptyRefs = 0x3FFFFFFFL };

private:
    struct AdoptTag {};
    CString(char* data, AdoptTag) noexcept : m_pchData(data) {}

    void Assign(const char* text, int length) {
        if (!text || length <= 0) return;
        char* out = Reserve(length);
        if (out) memcpy(out, text, static_cast<size_t>(length));
    }
    // The last reference frees the block. The count is tested for zero exactly (no valid count goes
    // below it): a decrement tested so compiles to one instruction on memory and a branch, where a test
    // for "at most zero" takes a load, a store and a compare as well, and every drawn text drops one.
    void Drop() noexcept {
        CStringData* block = GetData();
        if (--block->nRefs == 0) FreeBlock(block);
    }

    // Room for length bytes and the terminator. The class library keeps strings whose room is 64,
    // 128, 256 or 512 bytes in pools of its own and frees only other sizes with delete[]; a block of
    // ours never has one of those sizes, so a host's class library can free any of them.
    static CStringData* NewBlock(int length) noexcept {
        int room = length;
        if (room == 64 || room == 128 || room == 256 || room == 512) ++room;
        const size_t bytes = sizeof(CStringData) + static_cast<size_t>(room) + 1;
#if defined(_MSC_VER)
        CStringData* block = static_cast<CStringData*>(malloc(bytes));
#else
        CStringData* block = reinterpret_cast<CStringData*>(new (std::nothrow) char[bytes]);
#endif
        if (block) block->nAllocLength = room;
        return block;
    }
    static void FreeBlock(CStringData* block) noexcept {
#if defined(_MSC_VER)
        free(block);
#else
        delete[] reinterpret_cast<char*>(block);
#endif
    }

    struct StaticEmpty {
        CStringData header;
        char zero[sizeof(long)];
    };
    static CStringData* EmptyBlock() noexcept {
        // Made on first use; constant-initialised, so no guard (and no runtime support) is needed:
        // the text type is single-threaded.
        static CStringData* block = nullptr;
        if (block) return block;
        block = NewBlock(0);
        if (block) {
            // On the shared heap and never freed: a host may drop its copies after the library is gone.
            block->nRefs = EmptyRefs;
            block->nDataLength = 0;
            block->data()[0] = '\0';
#if defined(ROOMPANELS_LEAK_SANITIZER)
            __lsan_ignore_object(block);
#endif
            return block;
        }
        // No memory for it yet: the texts made now share a block inside the module (never freed
        // either), and the next empty text tries the heap again.
        static StaticEmpty fallback = {{EmptyRefs, 0, 0}, {0}};
        return &fallback.header;
    }

    char* m_pchData;
};

static_assert(sizeof(CString) == sizeof(char*), "CString is one pointer, as the class library's");

#else // ROOMPANELS_HOST_CSTRING

static_assert(sizeof(CString) == sizeof(void*),
              "ROOMPANELS_HOST_CSTRING: the host's CString, declared before this header, must be the class "
              "library's one-pointer string");

#endif // !ROOMPANELS_HOST_CSTRING
